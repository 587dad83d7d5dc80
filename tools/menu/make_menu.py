#!/usr/bin/env python3
"""Writes the menu scene and its three templates from one description of the layout.

Run from the repository root: python3 tools/menu/make_menu.py
Writes assets/scenes/Menu.scene and assets/prefabs/menu/{LevelButton,ShopItem,DialogButton}.prefab.
Every window is laid out on the 1920 x 1080 reference with anchors, so that it keeps its
margins on any screen from 720 x 1280 portrait to 2340 x 1080; change the layout here, not in
the written files.
"""
import json
import os

# The palette (design: light blue, blue, rose, gold) and the dark ink used on the light ones.
LIGHT_BLUE = "#ADCBE3"
BLUE = "#63ACE5"
ROSE = "#E56366"
GOLD = "#F6CD61"
INK = "#1B3350"
CARD = "#F7FAFD"
SHADOW = "#1B33502E"
DIM = "#13243AA0"
WHITE = "#FFFFFF"

SCALER = {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080],
          "match": 0.5}


# ---- building blocks -------------------------------------------------------------------------

def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), pivot=None, anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot or anchor), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch(left=0, right=0, top=0, bottom=0):
    """Fills the parent, keeping these margins."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [-(left + right), -(top + bottom)], "anchoredPosition": [(left - right) / 2, (bottom - top) / 2]}


def top_band(height, top=0, left=0, right=0):
    """Spans the parent's width at a distance from its top."""
    return {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
            "sizeDelta": [-(left + right), height], "anchoredPosition": [(left - right) / 2, -top]}


def image(color, radius=0, raycast=True, texture=None):
    c = {"type": "Image", "color": color}
    if radius:
        c["cornerRadius"] = radius
    if not raycast:
        c["raycastTarget"] = False
    if texture:
        c["sprite"] = texture
    return c


def text(value, size, color=INK, align="MiddleCenter", bold=False, wrap=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "wrap": wrap,
         "raycastTarget": False}
    if bold:
        c["bold"] = True
    return c


def obj(name, components, children=None, id=None, active=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o


def label(value, size, color=INK, bold=True, align="MiddleCenter", wrap=False, layout=None):
    return obj("Label", [layout or stretch(), text(value, size, color, align, bold, wrap)])


def shadow_of(name, layout, radius):
    """A soft shadow under a panel or button: the same rectangle, a little lower."""
    l = json.loads(json.dumps(layout))
    l["anchoredPosition"] = [l["anchoredPosition"][0], l["anchoredPosition"][1] - 12]
    return obj(name + "Shadow", [l, image(SHADOW, radius, raycast=False)])


def button(name, caption, color, layout, ink=INK, size=52, id=None, radius=None):
    """A rounded button with its caption and, below it, its shadow (two objects)."""
    radius = radius if radius is not None else min(layout["sizeDelta"][1] / 2, 60)
    return [shadow_of(name, layout, radius),
            obj(name, [layout, image(color, radius), {"type": "Button"}], [label(caption, size, ink)], id=id or name)]


def window_canvas(name, id, order, children, extra_components=(), first_selected=None):
    """A window: its canvas, and the Base rectangle a slide moves, filling the screen."""
    canvas = {"type": "Canvas", "sortingOrder": order}
    if first_selected:
        canvas["firstSelected"] = {"ref": first_selected}
    return obj(name, [canvas, SCALER] + list(extra_components),
               [obj("Base", [stretch()], children, id=id + "Base")], id=id)


def header(title, return_name, return_id):
    """The top row of a sub window: the return button on the left, the title in the middle."""
    back = rect((0, 1), (220, 110), (40, -40))
    title_layout = rect((0.5, 1), (360, 110), (0, -40), pivot=(0.5, 1))
    return button(return_name, "Back", LIGHT_BLUE, back, id=return_id) + [
        shadow_of("Title", title_layout, 55),
        obj("Title", [title_layout, image(CARD, 55, raycast=False)], [label(title, 64)])]


def scroll_view(name, content_id, layout, content_components, panel=True, items=None):
    """A clipped, vertically scrolling list; its content grows with what is put in it."""
    content = obj("Content", [top_band(0)] + content_components +
                  [{"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], items, id=content_id)
    return obj(name, [layout, image("#FFFFFF38" if panel else "#FFFFFF00", 48), {"type": "RectMask2D"},
                      {"type": "ScrollRect", "content": {"ref": content_id}, "vertical": True, "horizontal": False}],
               [content])


def grid(cell, spacing, padding=24):
    return {"type": "GridLayoutGroup", "cellSize": list(cell), "spacing": list(spacing), "childAlignment": "UpperCenter",
            "padding": {"left": padding, "right": padding, "top": padding, "bottom": padding}}


# ---- the windows -----------------------------------------------------------------------------

def main_window():
    points = rect((0, 1), (360, 110), (40, -40))
    title = rect((0.5, 1), (1000, 180), (0, -180), pivot=(0.5, 1))
    play = rect((0.5, 0), (640, 150), (0, 240), pivot=(0.5, 0))
    # Play comes first: the keyboard and gamepad focus starts on a window's first button.
    return window_canvas("Main", "main", 10, [
        *button("ButtonLevelSelect", "Play", GOLD, play, size=84),
        *button("ButtonShop", "Shop", BLUE, rect((0.5, 0), (300, 120), (-330, 70), pivot=(0.5, 0)), size=54),
        *button("ButtonSettings", "Settings", BLUE, rect((0.5, 0), (300, 120), (0, 70), pivot=(0.5, 0)), size=50),
        *button("ButtonInfo", "Info", BLUE, rect((0.5, 0), (300, 120), (330, 70), pivot=(0.5, 0)), size=54),
        shadow_of("PanelPoints", points, 55),
        obj("PanelPoints", [points, image(GOLD, 55, raycast=False)], [
            obj("TextPoints", [rect((0, 0.5), (170, 100), (30, 0)), text("0", 60, INK, "MiddleLeft", True)],
                id="mainPoints"),
            obj("Caption", [rect((1, 0.5), (150, 100), (-28, 0)), text("points", 36, INK, "MiddleRight")])]),
        *button("ButtonPrivacy", "Privacy", LIGHT_BLUE, rect((1, 1), (240, 110), (-300, -40)), size=40),
        *button("ButtonExit", "Exit", LIGHT_BLUE, rect((1, 1), (240, 110), (-40, -40)), size=44, id="mainExit"),
        shadow_of("Title", title, 90),
        obj("Title", [title, image(BLUE, 90, raycast=False)], [label("Ferrolune", 124, INK)]),
    ])


def level_select_window():
    return window_canvas("LevelSelect", "levels", 10, [
        scroll_view("ScrollView", "levelsContent", stretch(60, 60, 190, 40),
                    [grid((520, 280), (40, 40), 30)])] + header("Levels", "Return", "levelsReturn"))


def shop_window():
    points = rect((1, 1), (300, 110), (-40, -40))
    return window_canvas("Shop", "shop", 10, [
        scroll_view("ScrollView", "shopContent", stretch(60, 60, 190, 40), [grid((400, 640), (36, 36), 30)])] +
        header("Shop", "ButtonExit", "shopExit") + [
        shadow_of("PanelPoints", points, 55),
        obj("PanelPoints", [points, image(GOLD, 55, raycast=False)], [
            obj("TextPoints", [rect((0, 0.5), (150, 100), (28, 0)), text("0", 56, INK, "MiddleLeft", True)],
                id="shopPoints"),
            obj("Caption", [rect((1, 0.5), (140, 100), (-24, 0)), text("points", 36, INK, "MiddleRight")])],
            id="shopPanelPoints")])


def slider_setting(name, caption, value, minimum, maximum, whole, id):
    """One setting: its label above a slider with a blue fill and a white handle."""
    return obj(name, [rect(size=(560, 150)), image(CARD, 30, raycast=False)], [
        obj("Label", [top_band(64, 12, 28, 20), text(caption, 38, INK, "MiddleLeft", True)], id=id + "Text"),
        obj("Slider", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                        "sizeDelta": [-96, 34], "anchoredPosition": [0, 30]},
                       image(LIGHT_BLUE, 17),
                       {"type": "Slider", "minValue": minimum, "maxValue": maximum, "wholeNumbers": whole,
                        "value": value, "fillRect": {"ref": id + "Fill"}, "handleRect": {"ref": id + "Handle"}}], [
            obj("Fill Area", [stretch()], [
                obj("Fill", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0.5, 0.5],
                              "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
                             image(BLUE, 17, raycast=False)], id=id + "Fill")]),
            obj("Handle Slide Area", [stretch()], [
                obj("Handle", [rect((0, 0.5), (64, 64), (0, 0), pivot=(0.5, 0.5)), image(INK, 32, raycast=False)],
                    [obj("Knob", [rect(size=(44, 44)), image(WHITE, 22, raycast=False)])], id=id + "Handle")])],
            id=id + "Slider")])


def section_heading(name, caption, id):
    """The heading above a group of settings on a page, on a light pill of its own so that it
    reads whatever the menu's scene shows behind the page."""
    return obj(name, [top_band(90), image("#FFFFFF00", raycast=False)], [
        obj("Pill", [rect(size=(560, 80)), image(CARD, 40, raycast=False)],
            [obj("Label", [stretch(24, 24, 4, 4), text(caption, 50, INK, "MiddleCenter", True)], id=id)])])


def section_rows(name, id, items):
    """A section's settings: a grid of setting cells that grows with what is put in it."""
    return obj(name, [top_band(0), grid((560, 150), (30, 30), 30),
                      {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], items, id=id)


def button_setting(name, caption, id):
    """A setting that opens something: a light button the size of a slider cell."""
    return obj(name, [rect(size=(560, 150)), image(LIGHT_BLUE, 30), {"type": "Button"}],
               [obj("Label", [stretch(24, 24, 0, 0), text(caption, 38, INK, "MiddleCenter", True)], id=id + "Text")],
               id=id)


ACTIONS = [("RollLeft", "Roll left"), ("RollRight", "Roll right"), ("RollForward", "Roll forward"),
           ("RollBack", "Roll back"), ("Pause", "Pause / back"), ("Press", "Press"), ("Restart", "Restart"),
           ("Screenshot", "Screenshot")]


def binding_row(action, caption):
    """One action of the bindings page: its name above its key button and its pad button."""
    def bind_button(name, id, layout):
        return obj(name, [layout, image(LIGHT_BLUE, 26), {"type": "Button"}],
                   [obj("Label", [stretch(12, 12, 0, 0), text("", 34, INK, "MiddleCenter", True)], id=id + "Text")],
                   id=id)
    key = bind_button("Key" + action, "bindKey" + action, rect((0, 0), (250, 80), (20, 20), pivot=(0, 0)))
    pad = bind_button("Pad" + action, "bindPad" + action, rect((1, 0), (250, 80), (-20, 20), pivot=(1, 0)))
    return obj("Binding" + action, [rect(size=(560, 170)), image(CARD, 30, raycast=False)], [
        obj("Label", [top_band(56, 10, 28, 20), text(caption, 38, INK, "MiddleLeft", True)]), key, pad])


def bindings_page():
    rows = [binding_row(a, c) for a, c in ACTIONS]
    rows.append(obj("RestoreDefaults", [rect(size=(560, 170)), image(GOLD, 30), {"type": "Button"}],
                    [label("Restore Defaults", 44, INK)], id="bindingsRestore"))
    return scroll_view("BindingsPage", "bindingsContent", stretch(60, 60, 190, 40), [grid((560, 170), (30, 30), 30)],
                       panel=False, items=rows)


def binding_prompt():
    """The "press a key" prompt: over everything, with nothing to focus, so that every key is the player's answer."""
    panel = rect(size=(1000, 420))
    return obj("BindingPrompt", [{"type": "Canvas", "sortingOrder": 45, "enabled": False}, SCALER], [
        obj("Dim", [stretch(), image(DIM)]),
        shadow_of("Panel", panel, 56),
        obj("Panel", [panel, image(CARD, 56)], [
            obj("PromptText", [top_band(220, 40, 50, 50), text("Press a key", 56, INK, "MiddleCenter", True, True)],
                id="bindingPromptText"),
            obj("NoteText", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                              "sizeDelta": [-100, 110], "anchoredPosition": [0, 40]},
                             text("", 40, INK, "MiddleCenter", False, True)], id="bindingNoteText")])],
        id="bindingPrompt")


def settings_window():
    settings = [
        ("Volume", "Volume 100%", 1, 0, 1, False, "volume"),
        ("Music", "Music 100%", 1, 0, 1, False, "music"),
        ("QualityPreset", "Preset (Low)", 0, 0, 2, True, "preset"),
        ("RenderScale", "Render Scale (100%)", 1, 0.1, 1, False, "renderScale"),
        ("ColorAdjustment", "Color Adjustment (Disabled)", 0, 0, 1, True, "ppca"),
        ("DepthOfField", "Depth of Field (Disabled)", 0, 0, 1, True, "ppdof"),
        ("MotionBlur", "Motion Blur (Disabled)", 0, 0, 1, True, "ppmb"),
        ("Vignette", "Vignette (Disabled)", 0, 0, 1, True, "ppvignette"),
        ("Ghost", "Best Run Ghost (Enabled)", 1, 0, 1, True, "ghost"),
    ]
    cells = [slider_setting(*s) for s in settings]
    cells.append(obj("DeleteSaveButton", [rect(size=(560, 150)), image(ROSE, 30), {"type": "Button"}],
                     [label("Delete Save", 52, WHITE)], id="deleteSave"))

    # The second page: steering and the touch sticks, then what makes the game easier to play.
    # Percent sliders step by 5 %: the slider holds the percentage divided by 5.
    controls = [
        ("Sensitivity", "Sensitivity (100%)", 20, 10, 40, True, "sensitivity"),
        ("SteeringCurve", "Steering Curve (Linear)", 0, 0, 1, True, "steeringCurve"),
        ("InvertForward", "Invert Forward (Disabled)", 0, 0, 1, True, "invertForward"),
        ("TouchSticks", "Touch Sticks (Floating)", 0, 0, 1, True, "touchSticks"),
        ("StickSize", "Stick Size (100%)", 20, 15, 30, True, "stickSize"),
        ("DeadZone", "Dead Zone (0%)", 0, 0, 6, True, "deadZone"),
        ("SwapSticks", "Swap Sticks (Disabled)", 0, 0, 1, True, "swapSticks"),
    ]
    accessibility = [
        ("OneStick", "One Stick (Disabled)", 0, 0, 1, True, "oneStick"),
        ("TextSize", "Text Size (100%)", 0, 0, 2, True, "textSize"),
        ("ReducedMotion", "Reduced Motion (Disabled)", 0, 0, 1, True, "reducedMotion"),
    ]
    control_cells = [slider_setting(*s) for s in controls] + [button_setting("KeyBindings", "Key and Pad Bindings",
                                                                              "keyBindings")]
    access_cells = [slider_setting(*s) for s in accessibility]
    controls_content = obj("Content", [top_band(0), {"type": "VerticalLayoutGroup", "spacing": 10,
                                                     "padding": {"left": 0, "right": 0, "top": 10, "bottom": 30}},
                                       {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], [
        section_heading("ControlsHeading", "Controls", "controlsHeading"),
        section_rows("ControlsRows", "controlsRows", control_cells),
        section_heading("AccessibilityHeading", "Accessibility", "accessibilityHeading"),
        section_rows("AccessibilityRows", "accessibilityRows", access_cells)], id="controlsContent")
    controls_page = obj("ControlsPage", [stretch(60, 60, 190, 40), image("#FFFFFF00", 48), {"type": "RectMask2D"},
                                         {"type": "ScrollRect", "content": {"ref": "controlsContent"},
                                          "vertical": True, "horizontal": False}],
                        [controls_content], id="controlsPage", active=False)

    def widget(id):
        return {"Text": {"ref": id + "Text"}, "Slider": {"ref": id + "Slider"}}

    gui_settings = {
        "type": "GUISettings",
        "Audio": {"Volume": widget("volume"), "Music": widget("music")},
        "Graphics": {"QualityPreset": widget("preset"), "RenderScale": widget("renderScale"), "PPCA": widget("ppca"),
                     "PPDOF": widget("ppdof"), "PPMB": widget("ppmb"), "PPVignette": widget("ppvignette")},
        "Play": {"Ghost": widget("ghost")},
        "Save": {"DeleteSaveButton": {"ref": "deleteSave"}},
    }
    gui_controls = {
        "type": "GUIControls",
        "Sensitivity": widget("sensitivity"), "SteeringCurve": widget("steeringCurve"),
        "InvertForward": widget("invertForward"), "TouchSticks": widget("touchSticks"),
        "StickSize": widget("stickSize"), "DeadZone": widget("deadZone"), "SwapSticks": widget("swapSticks"),
        "OneStick": widget("oneStick"), "KeyBindings": {"ref": "keyBindings"},
    }
    gui_bindings = {
        "type": "GUIBindings",
        "Rows": [{"Action": a, "KeyButton": {"ref": "bindKey" + a}, "KeyText": {"ref": "bindKey" + a + "Text"},
                  "PadButton": {"ref": "bindPad" + a}, "PadText": {"ref": "bindPad" + a + "Text"}} for a, _ in ACTIONS],
        "RestoreDefaults": {"ref": "bindingsRestore"}, "Prompt": {"ref": "bindingPrompt"},
        "PromptText": {"ref": "bindingPromptText"}, "NoteText": {"ref": "bindingNoteText"},
    }
    gui_accessibility = {
        "type": "GUIAccessibility", "TextSize": widget("textSize"), "ReducedMotion": widget("reducedMotion"),
    }
    pages = {
        "type": "SettingsPages",
        "Pages": [{"Root": {"ref": "settingsPage"}, "First": {"ref": "volumeSlider"}, "Toggle": "Controls"},
                  {"Root": {"ref": "controlsPage"}, "First": {"ref": "sensitivitySlider"}, "Toggle": "General"},
                  {"Root": {"ref": "bindingsPage"}, "First": {"ref": "bindKeyRollLeft"}, "Toggle": "Controls",
                   "BackTo": 1, "Cycles": False}],
        "Toggle": {"ref": "settingsPageToggle"}, "ToggleText": {"ref": "settingsPageToggleText"},
    }
    toggle_layout = rect((1, 1), (300, 110), (-40, -40))
    toggle = [shadow_of("PageToggle", toggle_layout, 55),
              obj("PageToggle", [toggle_layout, image(GOLD, 55), {"type": "Button"}],
                  [obj("Label", [stretch(), text("Controls", 48, INK, "MiddleCenter", True)],
                       id="settingsPageToggleText")], id="settingsPageToggle")]
    # The focus opens on the first slider, not on the one button of the grid (Delete Save).
    general = scroll_view("ScrollView", "settingsContent", stretch(60, 60, 190, 40), [grid((560, 150), (30, 30), 30)],
                          panel=False, items=cells)
    general = {"name": general["name"], "id": "settingsPage", **{k: v for k, v in general.items() if k != "name"}}
    bindings = bindings_page()
    bindings = {"name": bindings["name"], "id": "bindingsPage", "active": False,
                **{k: v for k, v in bindings.items() if k != "name"}}
    return window_canvas("Settings", "settings", 10, [general, controls_page, bindings] +
                         header("Settings", "Return", "settingsReturn") + toggle,
                         [gui_settings, gui_controls, gui_bindings, gui_accessibility, pages], first_selected="volumeSlider")


def info_window():
    return window_canvas("Info", "info", 10, header("About", "Return", "infoReturn") + [
        obj("Panel", [stretch(60, 60, 190, 40), image(CARD, 48, raycast=False)], [
            obj("ScrollView", [stretch(50, 40, 36, 36), image("#FFFFFF00"), {"type": "RectMask2D"},
                               {"type": "ScrollRect", "content": {"ref": "infoText"}, "vertical": True}], [
                obj("InfoText", [top_band(0), text("", 36, INK, "UpperLeft", False, True),
                                 {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], id="infoText")])])])


def dialog():
    panel = rect(size=(960, 500))
    return obj("ConfirmationDialog", [{"type": "Canvas", "sortingOrder": 50, "enabled": False}, SCALER,
                                      {"type": "ConfirmationDialog", "Canvas": {"ref": "dialog"},
                                       "DialogText": {"ref": "dialogText"}, "Container": {"ref": "dialogButtons"},
                                       "ButtonPrefab": "prefabs/menu/DialogButton.prefab"}], [
        obj("Dim", [stretch(), image(DIM)]),
        shadow_of("Panel", panel, 56),
        obj("Panel", [panel, image(CARD, 56)], [
            obj("DialogText", [top_band(250, 40, 50, 50), text("", 60, INK, "MiddleCenter", True, True)],
                id="dialogText"),
            obj("Buttons", [rect((0.5, 0), (900, 130), (0, 50), pivot=(0.5, 0)),
                            {"type": "GridLayoutGroup", "cellSize": [400, 120], "spacing": [40, 0],
                             "constraint": "FixedRowCount", "constraintCount": 1, "childAlignment": "MiddleCenter"}],
                id="dialogButtons")])], id="dialog")


# ---- templates -------------------------------------------------------------------------------

def level_button():
    return obj("LevelButton", [rect(size=(520, 280)), image(BLUE, 40), {"type": "Button"}], [
        obj("Content", [stretch()], [
            obj("Header", [top_band(120, 14)], [
                obj("Number", [rect((0, 0.5), (100, 100), (26, 0), pivot=(0, 0.5)), image(CARD, 50, raycast=False)],
                    [label("1", 54, INK)]),
                obj("Name", [stretch(146, 20, 0, 0), text("Level", 50, INK, "MiddleLeft", True)])]),
            obj("Statistics", [stretch(40, 30, 136, 24), text("", 40, INK, "UpperLeft", False, False)])]),
        obj("Lock", [stretch(), image("#1B3350B0", 40, raycast=False)], [
            obj("Icon", [rect(size=(120, 120), pos=(0, 30)), image(WHITE, raycast=False, texture="textures/Lock.png")]),
            obj("Caption", [rect(size=(400, 60), pos=(0, -70)), text("Locked", 44, WHITE, "MiddleCenter", True)])]),
        obj("ButtonWatch", [rect((1, 0), (190, 80), (-26, 24), pivot=(1, 0)), image(GOLD, 40), {"type": "Button"}],
            [label("Watch", 40, INK)], active=False)])


def shop_item():
    return obj("ShopItem", [rect(size=(400, 640)), image(CARD, 36), {"type": "Button"}], [
        obj("Card", [stretch()], [
            obj("Name", [top_band(64, 334, 20, 20), text("Skin", 46, INK, "MiddleCenter", True)]),
            obj("Background", [rect((0.5, 1), (352, 296), (0, -24), pivot=(0.5, 1)), image(LIGHT_BLUE, 30, raycast=False)],
                [obj("Preview", [rect(size=(280, 280)), {"type": "RawImage", "color": WHITE, "raycastTarget": False}])]),
            obj("Price", [rect((0.5, 1), (240, 54), (0, -404), pivot=(0.5, 1)), image(GOLD, 27, raycast=False)],
                [label("0 points", 34, INK)]),
            obj("Description", [stretch(26, 26, 470, 60), text("", 28, INK, "UpperCenter", False, True)])]),
        obj("Overlay", [stretch(), image("#86FDFF40", 36, raycast=False)], [
            obj("Lock", [rect((0.5, 1), (130, 130), (0, -104), pivot=(0.5, 1)),
                         image(WHITE, raycast=False, texture="textures/Lock.png")]),
            obj("Label", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                           "sizeDelta": [0, 56], "anchoredPosition": [0, 8]},
                          text("[Active]", 40, INK, "MiddleCenter", True)])])])


def dialog_button():
    return obj("DialogButton", [rect(size=(400, 120)), image(BLUE, 60), {"type": "Button"}], [label("OK", 52, INK)])


# ---- the scene -------------------------------------------------------------------------------

def menu_gui():
    return obj("MenuGUI", [
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "SoundController", "Sounds": [
            {"Clip": "sounds/ui_click.wav", "Volume": [0.7, 0.8], "Pitch": [0.95, 1.05], "Loop": False},
            {"Clip": "sounds/ui_refuse.wav", "Volume": [0.8, 0.9], "Pitch": [1, 1], "Loop": False},
            {"Clip": "sounds/purchase.wav", "Volume": [0.8, 0.9], "Pitch": [1, 1], "Loop": False},
            {"Clip": "sounds/ui_back.wav", "Volume": [0.7, 0.8], "Pitch": [0.95, 1.05], "Loop": False}]},
        {"type": "MenuSystem",
         "Main": {"CanvasObj": {"ref": "main"}, "Base": {"ref": "mainBase"},
                  "Animation": {"Easing": "ExponentialOut", "Duration": 0.9},
                  "ButtonLevelSelect": {"ref": "ButtonLevelSelect"}, "ButtonSettings": {"ref": "ButtonSettings"},
                  "ButtonPrivacy": {"ref": "ButtonPrivacy"}, "TextPoints": {"ref": "mainPoints"},
                  "ButtonShop": {"ref": "ButtonShop"}, "ButtonInfo": {"ref": "ButtonInfo"},
                  "ButtonExit": {"ref": "mainExit"}},
         "LevelSelect": {"CanvasObj": {"ref": "levels"}, "Base": {"ref": "levelsBase"},
                         "Animation": {"Easing": "ExponentialOut", "Duration": 0.6},
                         "Return": {"ref": "levelsReturn"}, "ButtonLevelPrefab": "prefabs/menu/LevelButton.prefab",
                         "BonusBadge": "textures/Seal.png",
                         "ScrollViewContent": {"ref": "levelsContent"}},
         "Settings": {"CanvasObj": {"ref": "settings"}, "Base": {"ref": "settingsBase"},
                      "Animation": {"Easing": "ExponentialOut", "Duration": 0.6},
                      "Return": {"ref": "settingsReturn"}},
         "Shop": {"CanvasObj": {"ref": "shop"}, "Base": {"ref": "shopBase"},
                  "Animation": {"Easing": "ExponentialOut", "Duration": 0.6},
                  "ButtonExit": {"ref": "shopExit"}, "PanelPoints": {"ref": "shopPanelPoints"},
                  "TextPoints": {"ref": "shopPoints"}, "ScrollViewContent": {"ref": "shopContent"},
                  "ItemPrefab": "prefabs/menu/ShopItem.prefab",
                  "LockIcon": "textures/Lock.png", "OpenLockIcon": "textures/LockOpen.png",
                  "LightObjects": [{"Rotation": [35, -40, 0], "Intensity": 1.1, "Color": "#FFF6E8"}]},
         "Info": {"CanvasObj": {"ref": "info"}, "Base": {"ref": "infoBase"},
                  "Animation": {"Easing": "ExponentialOut", "Duration": 0.6},
                  "Return": {"ref": "infoReturn"}, "InfoText": {"ref": "infoText"}},
         "PressAnimationCurve": {"keys": [{"time": 0, "value": 1}, {"time": 0.35, "value": 0.86},
                                          {"time": 0.75, "value": 1.06}, {"time": 1, "value": 1}]},
         "PressAnimationDuration": 0.2}],
        [main_window(), level_select_window(), settings_window(), shop_window(), info_window(), dialog(),
         binding_prompt()])


SINGLETONS = r'''
    {"name": "GameManager",
     "components": [
       {"type": "AudioSource", "playOnAwake": false, "volume": 0.6},
       {"type": "GameManager",
        "GameGUIPrefab": "prefabs/GameGUI.prefab", "Player": "prefabs/Ball.prefab", "Camera": "prefabs/CameraRig.prefab",
        "DissolveMaterial": "materials/Dissolve.mat",
        "PostProcessingVolumes": [
          {"Key": "ColorAdjustment", "Profile": "profiles/ColorAdjustment.profile"},
          {"Key": "DepthOfField", "Profile": "profiles/DepthOfField.profile"},
          {"Key": "MotionBlur", "Profile": "profiles/MotionBlur.profile"},
          {"Key": "Vignette", "Profile": "profiles/Vignette.profile"}],
        "Music": ["music/meadow_drift.ogg", "music/quiet_orbit.ogg", "music/lantern_lake.ogg"]}]},
    {"name": "ServiceContainer", "components": [{"type": "ServiceContainer"}]},
    {"name": "LoadingSystem", "id": "loadingCanvas",
     "components": [
       {"type": "Canvas", "sortingOrder": 100},
       {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080], "match": 0.5},
       {"type": "LoadingSystem", "Loading": {
          "CanvasObj": {"ref": "loadingCanvas"}, "Base": {"ref": "cover"},
          "SliderLoadProgress": {"ref": "loadSlider"}, "TextLoadProgress": {"ref": "loadText"},
          "Animation": {"Easing": "ExponentialOut", "Duration": 0.9}}}],
     "children": [
       {"name": "Cover", "id": "cover", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": "#63ACE5"}],
        "children": [
          {"name": "Glow", "components": [
             {"type": "RectTransform", "sizeDelta": [960, 480], "anchoredPosition": [0, 120]},
             {"type": "Image", "color": "#ADCBE340", "cornerRadius": 240, "raycastTarget": false}]},
          {"name": "Title", "components": [
             {"type": "RectTransform", "sizeDelta": [1000, 200], "anchoredPosition": [0, 170]},
             {"type": "Text", "text": "Ferrolune", "fontSize": 150, "bold": true, "color": "#1B3350",
              "alignment": "MiddleCenter", "wrap": false, "raycastTarget": false}]},
          {"name": "Bar", "id": "loadSlider", "components": [
             {"type": "RectTransform", "sizeDelta": [900, 44], "anchoredPosition": [0, -60]},
             {"type": "Image", "color": "#ADCBE3", "cornerRadius": 22},
             {"type": "Slider", "interactable": false, "minValue": 0, "maxValue": 1, "value": 0,
              "fillRect": {"ref": "loadFill"}}],
           "children": [
             {"name": "Fill", "id": "loadFill", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                {"type": "Image", "color": "#F6CD61", "cornerRadius": 22, "raycastTarget": false}]}]},
          {"name": "Progress", "id": "loadText", "components": [
             {"type": "RectTransform", "sizeDelta": [1200, 160], "anchoredPosition": [0, -190]},
             {"type": "Text", "text": "", "fontSize": 48, "color": "#1B3350", "alignment": "MiddleCenter",
              "wrap": false, "raycastTarget": false}]}]}]},
'''

BACKDROP = r'''
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.3, 14.4], "rotation": [8, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 50, "clearFlags": "Skybox",
                     "cullingMask": ["Default", "Player", "Ground", "Decoration"]},
                    {"type": "AudioListener"}]},
    {"name": "Sun", "rotation": [48, -32, 0],
     "components": [{"type": "Light", "color": "#FFF3E0", "intensity": 1.05, "shadows": "Soft", "shadowStrength": 0.55}]},
    {"name": "Surroundings",
     "components": [{"type": "Environment", "ambientLight": "#8C9BB0", "fog": true, "fogColor": "#F3E3EA", "fogDensity": 0.015,
                     "skyTopColor": "#8FC3F0", "skyHorizonColor": "#FBE1E6", "skyBottomColor": "#F6EAD8"}]},
    {"name": "Stage", "layer": "Ground", "position": [0, -0.25, 20], "scale": [3.2, 0.5, 3.2],
     "components": [{"type": "MeshRenderer", "mesh": "primitive:Cylinder", "material": "materials/Floor.mat"}]},
    {"name": "Showcase Ball", "position": [0, 0.55, 20],
     "components": [{"type": "Spinner", "DegreesPerSecond": 40, "BobHeight": 0.06, "BobPeriod": 3}],
     "children": [{"name": "Look", "components": [
        {"type": "MeshRenderer", "mesh": "primitive:Sphere", "material": "materials/skins/Classic.mat"}]}]},
'''

SCENE_HEADER = """// Build index 0, the menu: written by tools/menu/make_menu.py (edit the layout there).
// The three singletons that live for the whole run (game manager with the music, the loading
// system with its cover, the service container), the stage with the showcase ball behind the
// windows (away from the origin, where the shop photographs its previews), and MenuGUI: the menu controller with its four sounds (click, refusal, purchase,
// back) and the five windows (Main, LevelSelect, Settings, Shop, Info) and the dialog below
// it, each on its own canvas. Button objects carry the names of the fields that hold them.
"""

PREFAB_HEADERS = {
    "LevelButton": "// One button of the level select, written by tools/menu/make_menu.py. The code expects:\n"
                   "// root: button and image (the level colour); Content/Header/Number and Content/Header/Name hold\n"
                   "// the number and name labels, Content/Statistics the statistics; Lock (child 1) is the lock\n"
                   "// overlay, shown in the template; ButtonWatch (child 2), hidden in the template, plays the\n"
                   "// level's best run.\n",
    "ShopItem": "// One item panel of the skin shop, written by tools/menu/make_menu.py. The code expects:\n"
                "// root: button, with the preview raw image below Card/Background; Card children 0-3 hold the\n"
                "// name, the background image, the price and the description; Overlay (child 1) is tinted by\n"
                "// state, with the lock icon and the \"[Active]\" label as its children 0 and 1.\n",
    "DialogButton": "// One button of the confirmation dialog, written by tools/menu/make_menu.py: a button and\n"
                    "// an image on the root (its colour comes from the caller), the caption below.\n",
}


def dump(value, indent):
    return json.dumps(value, indent=indent, ensure_ascii=False)


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)
    print("wrote", path)


def main():
    gui = dump(menu_gui(), 1)
    scene = SCENE_HEADER + '{\n  "objects": [' + SINGLETONS + BACKDROP + "\n" + gui + "\n  ]\n}\n"
    write(os.path.join("assets", "scenes", "Menu.scene"), scene)
    for name, build in [("LevelButton", level_button), ("ShopItem", shop_item), ("DialogButton", dialog_button)]:
        write(os.path.join("assets", "prefabs", "menu", name + ".prefab"), PREFAB_HEADERS[name] + dump(build(), 1) + "\n")


if __name__ == "__main__":
    main()
