// Screen metrics taken once at start, the five colours, and the node factories every screen builds with.
#pragma once
#include "engine/ColorLayer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Types.h"
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace display {

// Visible design size: 640 wide, height following the device's aspect ratio. The engine keeps it; these
// read it. cx and cy are its centre.
inline const float& width = engine::visibleSize().width;
inline const float& height = engine::visibleSize().height;
extern float cx, cy;

// Sets the visible design size (the engine's) and its centre; called once at start-up (tests may call it
// again).
void setVisibleSize(float w, float h);

// The scale at which a picture covers the whole visible area (never below 1): full-screen backgrounds use
// it so that windows taller or wider than the picture show no empty band.
float coverScale(engine::Size picture);

inline constexpr engine::Color3B COLOR_WHITE{255, 255, 255};
inline constexpr engine::Color3B COLOR_BLACK{0, 0, 0};
inline constexpr engine::Color3B COLOR_RED{255, 0, 0};
inline constexpr engine::Color3B COLOR_GREEN{0, 255, 0};
inline constexpr engine::Color3B COLOR_BLUE{0, 0, 255};

engine::ScenePtr newScene();
engine::LayerPtr newLayer();
std::shared_ptr<engine::ColorLayer> newColorLayer(engine::Color4B color, std::optional<float> w = {},
                                                  std::optional<float> h = {});
engine::NodePtr newNode();

// What a sprite can be made from: nothing, a path or "#frame name", a frame, or a value of another kind
// (a number), which is refused with a console line.
using SpriteSource = std::variant<std::monostate, std::string, std::shared_ptr<engine::SpriteFrame>, double>;

// Never fails: a source that cannot be shown prints its line and gives an empty sprite, which is placed at
// (x, y) only when it came from the source or the source was of another kind.
std::shared_ptr<engine::Sprite> newSprite(const SpriteSource& source = {}, std::optional<float> x = {},
                                          std::optional<float> y = {});
std::shared_ptr<engine::SpriteFrame> newSpriteFrame(const std::string& frameName);
void addSpriteFramesWithFile(const std::string& plist, const std::string& image);
void removeSpriteFramesWithFile(const std::string& plist);

} // namespace display

// Prints one line to the console; the game's diagnostic output.
void echoError(const std::string& line);
