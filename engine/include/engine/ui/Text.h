// The text widgets: TrueType text (`Text`), bitmap-font text (`TextBMFont`) and text drawn from a strip
// of equal character cells (`TextAtlas`, used for digits). Each widget's box is the size of its text.
#pragma once
#include "engine/BitmapLabel.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
  public:
    static std::shared_ptr<Text> create(const std::string& text = {}, const std::string& font = {},
                                        float size = 24);
    Text();

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    void setFontName(const std::string& font);
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return label_->getTextColor(); }
    void setTextHorizontalAlignment(TextAlign align);
    // A width > 0 wraps at that width; a height > 0 fixes the box height. Zero: as large as the text.
    void setTextAreaSize(Size size);
    Label& getLabel() { return *label_; }

    void draw(Renderer& r, const VisitState& self) override;

  private:
    void fit();
    std::shared_ptr<Label> label_;
};

class TextBMFont : public Widget {
  public:
    // Null (with a console line) when the font cannot be loaded.
    static std::shared_ptr<TextBMFont> create(const std::string& text, const std::string& fntFile);
    static std::shared_ptr<TextBMFont> create() { return std::make_shared<TextBMFont>(); }

    // False (unchanged) when the font cannot be loaded.
    bool setFntFile(const std::string& fntFile);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void draw(Renderer& r, const VisitState& self) override;

  private:
    std::string text_;
    std::shared_ptr<BitmapLabel> label_;
};

class TextAtlas : public Widget {
  public:
    // `charMap`: an image of equal cells, `itemWidth` × `itemHeight`, left to right and top to bottom,
    // the first showing `startChar`. Null when the image does not load or the cells are empty.
    static std::shared_ptr<TextAtlas> create(const std::string& text, const std::string& charMap,
                                             int itemWidth, int itemHeight, char startChar);
    static std::shared_ptr<TextAtlas> create() { return std::make_shared<TextAtlas>(); }

    bool setProperty(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                     char startChar);
    // Characters with no cell are left blank (their width stays).
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void draw(Renderer& r, const VisitState& self) override;

  private:
    std::string text_;
    Picture map_;
    int itemW_ = 0, itemH_ = 0;
    char start_ = '0';
};

using TextPtr = std::shared_ptr<Text>;
using TextBMFontPtr = std::shared_ptr<TextBMFont>;
using TextAtlasPtr = std::shared_ptr<TextAtlas>;

} // namespace engine::ui
