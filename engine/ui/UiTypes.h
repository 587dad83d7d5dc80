#pragma once
// Registers the UI components with their scene-file fields.

namespace engine {

class Registry;

// Canvas, CanvasScaler, RectTransform, Image, RawImage, Text, Button, Slider, ScrollRect,
// VerticalLayoutGroup, GridLayoutGroup, ContentSizeFitter, RectMask2D.
void RegisterUiTypes(Registry& registry);

}  // namespace engine
