// Text widgets: each draws a detached label (or its own cells) inside its box.
#include "engine/ui/Text.h"

#include "engine/TextureCache.h"

namespace engine::ui {

// --- Text ------------------------------------------------------------------------------------------

std::shared_ptr<Text> Text::create(const std::string& text, const std::string& font, float size) {
    // Shows text in three ways: through a label, through a bitmap font label, or by drawing cells
    // cut from a picture. Changes that can alter the measure also reset the widget's content size,
    // so that layout and hit tests match what is drawn. The labels are not children; draw visits
    // them with the widget's own state, which makes them move with it.
    auto t = std::make_shared<Text>();
    t->label_->setFontName(font);
    t->label_->setFontSize(size);
    t->setString(text);
    return t;
}

Text::Text() : label_(Label::create("", "", 24)) {
    // Puts the label's corner on the corner of the widget's box, whatever anchor the widget itself
    // has.
    label_->setAnchorPoint({0, 0});
}

void Text::fit() {
    setContentSize(label_->getContentSize());
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    fit();
}

void Text::setFontName(const std::string& font) {
    label_->setFontName(font);
    fit();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    fit();
}

void Text::setTextColor(Color4B color) {
    // No fit is needed, since a colour does not change the measure.
    label_->setTextColor(color);
}

void Text::setTextHorizontalAlignment(TextAlign align) {
    label_->setAlignment(align);
    fit();
}

void Text::setTextAreaSize(Size size) {
    label_->setDimensions(size.width, size.height);
    fit();
}

void Text::draw(Renderer& r, const VisitState& self) {
    label_->visit(r, self);
}

// --- TextBMFont --------------------------------------------------------------------------------------

std::shared_ptr<TextBMFont> TextBMFont::create(const std::string& text, const std::string& fntFile) {
    auto t = create();
    // Stored before the font is loaded, because setFntFile builds the label from text_.
    t->text_ = text;
    if (!t->setFntFile(fntFile)) return nullptr;
    return t;
}

bool TextBMFont::setFntFile(const std::string& fntFile) {
    // The new label replaces the old one only once it exists, so a failed load keeps the previous
    // font, text and size.
    auto label = BitmapLabel::create(text_, fntFile);
    if (!label) return false;
    label_ = std::move(label);
    label_->setAnchorPoint({0, 0});
    setContentSize(label_->getContentSize());
    return true;
}

void TextBMFont::setString(const std::string& text) {
    text_ = text;
    // Without a font the text is only remembered; a later setFntFile picks it up.
    if (!label_) return;
    label_->setString(text);
    setContentSize(label_->getContentSize());
}

void TextBMFont::draw(Renderer& r, const VisitState& self) {
    if (label_) label_->visit(r, self);
}

// --- TextAtlas ---------------------------------------------------------------------------------------

std::shared_ptr<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMap,
                                             int itemWidth, int itemHeight, char startChar) {
    auto t = create();
    if (!t->setProperty(text, charMap, itemWidth, itemHeight, startChar)) return nullptr;
    return t;
}

bool TextAtlas::setProperty(const std::string& text, const std::string& charMap, int itemWidth,
                            int itemHeight, char startChar) {
    Picture map = Picture::load(charMap);
    // Refuses before anything is stored, so a failed call keeps the old map. What passes gives
    // draw at least one column and one row, and no division by zero.
    if (map.empty() || itemWidth <= 0 || itemHeight <= 0 || itemWidth > map.size().width ||
        itemHeight > map.size().height)
        return false;
    map_ = map;
    itemW_ = itemWidth;
    itemH_ = itemHeight;
    start_ = startChar;
    // Comes after the item size is set, because the box is computed from it.
    setString(text);
    return true;
}

void TextAtlas::setString(const std::string& text) {
    text_ = text;
    // One cell per byte: five characters of width 20 make a box 100 wide, and a multi-byte UTF-8
    // character takes several cells.
    setContentSize({float(itemW_) * float(text_.size()), float(itemH_)});
}

void TextAtlas::draw(Renderer& r, const VisitState& self) {
    if (map_.empty()) return;
    const int columns = int(map_.size().width) / itemW_;
    const int rows = int(map_.size().height) / itemH_;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // Without the casts, bytes above 127 could be negative where char is signed.
        int cell = int(static_cast<unsigned char>(text_[i])) - int(static_cast<unsigned char>(start_));
        // A character outside the map leaves a gap, as x depends on the index alone.
        if (cell < 0 || cell >= columns * rows) continue;
        // Cells count along rows from the top left. With 5 columns of 20 by 20 cells and a start
        // of '0', '7' is cell 7: column 2, row 1, at (40, 20).
        Rect part(float(cell % columns * itemW_), float(cell / columns * itemH_), float(itemW_),
                  float(itemH_));
        float x = float(i) * float(itemW_);
        map_.drawPart(r, self, part, x, 0, x + float(itemW_), float(itemH_));
    }
}

} // namespace engine::ui
