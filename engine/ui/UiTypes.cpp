/*
 * Binds the names used in scene data to the UI components and their members. The EnumNames tables
 * hold the spellings for enum-typed fields, a small codec does the same for text alignment, and
 * RegisterUiTypes lists each component with its fields, converting setters and methods. It only
 * fills the registry, so it has to run before data that uses these names is read. The strings are
 * part of the data format: changing one breaks the data that uses it.
 */
#include "engine/ui/UiTypes.h"

#include <string>

#include "engine/core/Codec.h"
#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

// These specialisations must be declared before the first code that would instantiate EnumNames
// for the same enum, so they stand ahead of RegisterUiTypes; one declared after such a use is
// ill-formed.
template <>
struct EnumNames<CanvasScaler::ScaleMode> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"ConstantPixelSize", "ScaleWithScreenSize"};
};
template <>
struct EnumNames<CanvasScaler::ScreenMatchMode> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"MatchWidthOrHeight", "Expand", "Shrink"};
};
template <>
struct EnumNames<Selectable::Navigation> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Automatic", "None"};
};
template <>
struct EnumNames<Image::Type> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Simple", "Filled"};
};
template <>
struct EnumNames<Image::FillMethod> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Horizontal", "Vertical"};
};
template <>
struct EnumNames<Selectable::Transition> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"None", "ColorTint"};
};
template <>
struct EnumNames<Slider::Direction> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};
template <>
struct EnumNames<ScrollRect::MovementType> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Unrestricted", "Clamped"};
};
template <>
struct EnumNames<GridLayoutGroup::Constraint> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};
};
template <>
struct EnumNames<ContentSizeFitter::FitMode> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Unconstrained", "PreferredSize"};
};

namespace {

// Listed row by row from the top, three columns to a row, so an index is row * 3 + column:
// MiddleRight is 1 * 3 + 2 = 5. The codec below casts that index straight to TextAnchor, so the
// order here has to match the enumerators.
constexpr const char* kAnchorNames[] = {"UpperLeft", "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

// TextAnchor belongs to the font, so its names are read here rather than through EnumNames.
struct AnchorName {
  TextAnchor value = TextAnchor::UpperLeft;
};

}  // namespace

template <>
struct Codec<AnchorName> {
  // Takes the alignment either as a number from 0 to 8 or as one of the nine names; 4 and
  // "MiddleCenter" give the same value. v is assigned only on a match and otherwise keeps what it
  // held.
  static void Read(const Json& j, AnchorName& v, ReadContext& c) {
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < 9) {
      v.value = static_cast<TextAnchor>(j.get<int>());
      return;
    }
    // An integer outside the range, such as 9, also arrives here and is reported as a wrong kind
    // of value, not as an unknown name.
    if (!j.is_string()) c.Fail("expected an alignment such as \"MiddleCenter\"");
    const std::string name = j.get<std::string>();
    // The match is exact, case included, and the index where it stops is the enum value:
    // "LowerLeft" gives 6.
    for (int i = 0; i < 9; ++i)
      if (name == kAnchorNames[i]) {
        v.value = static_cast<TextAnchor>(i);
        return;
      }
    c.Fail("unknown alignment \"" + name + "\"");
  }
};

// Each base is registered ahead of the types that name it as their second template argument:
// Graphic, Selectable and LayoutGroup come before their derived types. Keep that order when adding
// a type.
void RegisterUiTypes(Registry& registry) {
  registry.Register<Canvas>("Canvas")
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("firstSelected", &Canvas::firstSelected);
  // "match" and "matchWidthOrHeight" fill the same member, so data may use either spelling.
  registry.Register<CanvasScaler>("CanvasScaler")
      .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("match", &CanvasScaler::matchWidthOrHeight)
      .Field("safeSize", &CanvasScaler::safeSize);
  // anchoredPosition goes through SetAnchoredPosition; the other four are bound to plain members.
  registry.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Property<Vec2>("anchoredPosition", [](RectTransform& r, const Vec2& p) { r.SetAnchoredPosition(p); });

  registry.Register<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  // "texture" is a second name for the sprite member here, whereas on RawImage it fills a texture
  // member of its own.
  registry.Register<Image, Graphic>("Image")
      .Field("sprite", &Image::sprite)
      .Field("texture", &Image::sprite)
      .Field("cornerRadius", &Image::cornerRadius)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount);
  // uvRect is read as a plain vector of four numbers and handed over in the order x, y, z, w.
  registry.Register<RawImage, Graphic>("RawImage")
      .Field("texture", &RawImage::texture)
      .Property<Vec4>("uvRect", [](RawImage& r, const Vec4& v) { r.uvRect = {v.x, v.y, v.z, v.w}; });
  registry.Register<Text, Graphic>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Property<AnchorName>("alignment", [](Text& t, const AnchorName& a) { t.alignment = a.value; })
      .Field("wrap", &Text::wrap)
      .Field("bold", &Text::bold)
      .Field("maxVisibleCharacters", &Text::maxVisibleCharacters)
      .Field("prewarm", &Text::prewarm);

  registry.Register<Selectable>("Selectable")
      .Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("colors", &Selectable::colors)
      .Field("navigation", &Selectable::navigation)
      .Field("targetGraphic", &Selectable::targetGraphic);
  registry.Register<Button, Selectable>("Button").Field("onClick", &Button::onClick);
  // The value and its limits bind to the stored members themselves, so loading them does not pass
  // through SetValue, which is offered separately as a callable method.
  registry.Register<Slider, Selectable>("Slider")
      .Field("minValue", &Slider::minValue_)
      .Field("maxValue", &Slider::maxValue_)
      .Field("wholeNumbers", &Slider::wholeNumbers_)
      .Field("value", &Slider::value_)
      .Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Method("SetValue", &Slider::SetValue);
  registry.Register<ScrollRect>("ScrollRect")
      .Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);

  registry.Register<LayoutGroup>("LayoutGroup")
      .Field("padding", &LayoutGroup::padding)
      .Property<AnchorName>("childAlignment", [](LayoutGroup& g, const AnchorName& a) { g.childAlignment = a.value; });
  // spacing is registered here and again on the grid, as the shared LayoutGroup entry carries only
  // padding and childAlignment.
  registry.Register<VerticalLayoutGroup, LayoutGroup>("VerticalLayoutGroup")
      .Field("spacing", &VerticalLayoutGroup::spacing)
      .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth);
  registry.Register<GridLayoutGroup, LayoutGroup>("GridLayoutGroup")
      .Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
  registry.Register<ContentSizeFitter>("ContentSizeFitter")
      .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
      .Field("verticalFit", &ContentSizeFitter::verticalFit);
  // There are no fields to fill, but the entry is still needed for data to name the component.
  registry.Register<RectMask2D>("RectMask2D");
}

}  // namespace engine
