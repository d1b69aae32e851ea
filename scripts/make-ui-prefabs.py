#!/usr/bin/env python3
"""Writes the interface's screen prefabs (content/prefabs/ui/*.json) on the 1080 x 1920 reference.

The layout lives here as code so that sizes and colours stay consistent across the screens; the
JSON it writes is what the game loads (and what `varnock check` validates). Colours are the
palette's `ui_` entries (content/palette.txt). Safe areas: nothing important in the top 96 units
(5 %) or in the bottom 170 (the house banner strip); buttons are at least 120 units tall.
Across, a phone taller than 9:16 sees fewer than the reference's 1080 units (the canvas fits
between the width and the height): about 980 at 9:19.5 and 940 at 9:21. Whatever a screen shows
lies within the middle 890 units, so it stays clear of the sides on every phone shape.

    python3 scripts/make-ui-prefabs.py
"""
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "prefabs" / "ui"

PALETTE = {}
for line in (ROOT / "content" / "palette.txt").read_text().splitlines():
    m = re.match(r"^(\w+)\s+(#[0-9a-fA-F]{6,8})\s*$", line)
    if m:
        PALETTE[m.group(1)] = m.group(2)


def c(name):
    return PALETTE[name]


# ---- building blocks ------------------------------------------------------------------------

def rt(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def full(inset=0):
    return rt((0, 0), (0, 0), (-2 * inset, -2 * inset), (0.5, 0.5), (1, 1))


def node(name, rect, components=(), children=(), id=None, active=True):
    n = {"name": name}
    if id:
        n["id"] = id
    if not active:
        n["active"] = False
    n["components"] = [rect] + list(components)
    if children:
        n["children"] = list(children)
    return n


def image(colour, raycast=False, id=None, **extra):
    comp = {"type": "Image", "color": c(colour) if colour in PALETTE else colour, "raycastTarget": raycast}
    comp.update(extra)
    if id:
        comp["id"] = id
    return comp


def rounded(radius):
    return {"type": "RoundedImage", "m_Radius": radius}


def text(value, size, colour, align="MiddleCenter", id=None, bold=True):
    comp = {"type": "Text", "text": value, "fontSize": size, "alignment": align,
            "color": c(colour) if colour in PALETTE else colour, "raycastTarget": False, "wrap": False}
    if id:
        comp["id"] = id
    out = [comp]
    if bold:
        out.append({"type": "BoldText"})
    return out


def label(name, value, size, colour, rect, align="MiddleCenter", id=None, bold=True, extra=()):
    return node(name, rect, text(value, size, colour, align, id, bold) + list(extra))


def button(pressed="#d8dde8"):
    return {"type": "Button", "normalColor": "#ffffff", "pressedColor": pressed, "disabledColor": "#9aa3b5b0"}


def curve(*keys):
    return {"keys": [{"time": t, "value": v, "inTangent": i, "outTangent": o} for t, v, i, o in keys]}


# A bounce for a number that just changed: up to 1.3 and back in 0.35 s.
BOUNCE = curve((0, 1, 0, 4), (0.12, 1.3, 0, 0), (0.35, 1, 0, 0))
# A gentle breathing of a call to action, looped: 1 → 1.06 → 1 over 1.2 s.
BREATHE = curve((0, 1, 0, 0), (0.6, 1.06, 0, 0), (1.2, 1, 0, 0))
# A pop-in from nothing, overshooting a little.
POP = curve((0, 0, 0, 6), (0.7, 1.12, 0, 0), (1, 1, 0, 0))


def bounce(play_on_awake=False, loop=False, shape=BOUNCE):
    return {"type": "ScaleAnimation", "duration": 0, "curve": shape, "playOnAwake": play_on_awake, "loop": loop}


def pop(delay=0.0, duration=0.35):
    return {"type": "AppearDisappearTween", "m_Delay": delay, "m_Duration": duration, "m_ScaleCurve": POP,
            "m_PlayOnEnable": True}


def big_button(name, caption, colour, rect, listener, text_colour="ui_white", size=72, extra=(), children=()):
    return node(name, rect, [image(colour, raycast=True), rounded(rect["sizeDelta"][1] / 2), button()] + [listener] + list(extra),
                [label("Label", caption, size, text_colour, full())] + list(children))


def pill(name, rect, colour="ui_pill", children=(), extra=()):
    return node(name, rect, [image(colour), rounded(min(rect["sizeDelta"]) / 2)] + list(extra), children)


def progress_bar(name, rect, id_prefix, caption="BONUS LEVEL", refresh=True, active=True):
    """A card with a caption, a rounded track with a filled bar, and the percentage."""
    w, h = rect["sizeDelta"]
    bar_w = w - 250
    return node(name, rect, [image("ui_card"), rounded(40),
                             {"type": "PersistentProgressionDisplay", "id": id_prefix + "_display", "m_RefreshOnAwake": refresh,
                              "m_ProgressionBar": {"component": id_prefix + "_fill"},
                              "m_Percentage": {"component": id_prefix + "_pct"}}], [
        label("Caption", caption, 40, "ui_sub", rt((0, 1), (40, -18), (500, 56), (0, 1)), "MiddleLeft"),
        node("Track", rt((0, 0), (40, 28), (bar_w, 48), (0, 0)), [image("ui_track"), rounded(24)], [
            node("Fill", full(), [image("ui_yellow", id=id_prefix + "_fill", imageType="Filled", fillMethod="Horizontal",
                                        fillOrigin=0, fillAmount=0.35), rounded(24)]),
        ]),
        label("Percentage", "0%", 52, "ui_ink", rt((1, 0), (-30, 20), (170, 64), (1, 0)), "MiddleRight",
              id=id_prefix + "_pct"),
    ], active=active)


def phase_screen(name, phase, components, children):
    return {"root": node(name, full(), [{"type": "GamePhaseListener", "m_GamePhase": phase}] + components,
                         children, active=False)}


# ---- main menu --------------------------------------------------------------------------------

def upgrade_button(name, caption, asset, icon, x, ident):
    return node(name, rt((0.5, 0), (x, 0), (280, 320), (0.5, 0)), [
        image("ui_card", raycast=True), rounded(44), button(),
        {"type": "IncrementalButton", "m_IncrementalData": {"asset": asset},
         "m_IncrementButton": {"component": ident + "_button"},
         "m_PriceFormatting": "${0}", "m_StepFormatting": "LV {0}",
         "m_PriceDisplay": {"component": ident + "_price"}, "m_StepDisplay": {"component": ident + "_step"}},
    ], [
        node("Badge", rt((0.5, 1), (0, -22), (96, 96), (0.5, 1)), [image("ui_blue"), rounded(48)], [
            label("Icon", icon, 56, "ui_white", full()),
        ]),
        label("Name", caption, 44, "ui_ink", rt((0.5, 1), (0, -124), (260, 54), (0.5, 1))),
        label("Step", "LV 1", 34, "ui_sub", rt((0.5, 1), (0, -178), (260, 42), (0.5, 1)), id=ident + "_step"),
        pill("Price", rt((0.5, 0), (0, 20), (240, 76), (0.5, 0)), "ui_yellow", [
            label("Amount", "$100", 46, "ui_ink", full(), id=ident + "_price"),
        ]),
    ], id=ident)


def fix_button_ids(tree, ident):
    """Give the Button of the upgrade object its id (the IncrementalButton refers to it)."""
    for comp in tree["components"]:
        if comp["type"] == "Button":
            comp["id"] = ident + "_button"
    return tree


def switch_row(name, text, y, actions, off_id):
    """A settings row: its label on the left and an ON/OFF switch on the right, `y` above the
    panel's middle; `actions` are the switch's components beside its button."""
    return [
        label(name + " Label", text, 56, "ui_ink", rt((0, 0.5), (70, y), (420, 130), (0, 0.5)), "MiddleLeft"),
        node(name + " Toggle", rt((1, 0.5), (-70, y), (270, 140), (1, 0.5)), [
            image("ui_green", raycast=True), rounded(70), button(),
        ] + actions, [
            label("Label", "ON", 60, "ui_white", full()),
            node("Off Mark", full(), [image("ui_gray"), rounded(70)], [
                label("Label", "OFF", 60, "ui_white", full()),
            ], id=off_id, active=False),
        ]),
    ]


def settings_panel():
    return {"root": node("Settings", full(), [
        image("ui_scrim", raycast=True),
        {"type": "CanvasGroup", "id": "settings_group", "alpha": 0, "interactable": False, "blocksRaycasts": False},
        {"type": "SettingsMenuControl", "id": "settings", "m_Group": {"component": "settings_group"},
         "m_VibrationToggleObject": {"object": "vibration_off"}, "m_GDPRConsentButton": {"object": "privacy"}},
    ], [
        node("Panel", rt((0.5, 0.5), (0, 60), (880, 1160)), [image("ui_card", raycast=True), rounded(60)], [
            label("Title", "SETTINGS", 84, "ui_ink", rt((0.5, 1), (0, -60), (700, 110), (0.5, 1))),
            node("Close Button", rt((1, 1), (-36, -36), (130, 130), (1, 1)), [
                image("ui_red", raycast=True), rounded(65), button(),
                {"type": "SettingsMenuButton", "m_Settings": {"component": "settings"}, "m_Action": "CLOSE"},
            ], [label("Label", "X", 72, "ui_white", full())]),
            *switch_row("Vibration", "VIBRATION", 320, [
                {"type": "SettingsMenuButton", "m_Settings": {"component": "settings"}, "m_Action": "TOGGLE_VIBRATIONS"},
            ], off_id="vibration_off"),
            # Sound effects and music, each a switch of its own stored in the preferences.
            *switch_row("Sound", "SOUND", 160, [
                {"type": "SoundToggle", "m_Switch": "SOUND", "m_OffObject": {"object": "sound_off"}},
            ], off_id="sound_off"),
            *switch_row("Music", "MUSIC", 0, [
                {"type": "SoundToggle", "m_Switch": "MUSIC", "m_OffObject": {"object": "music_off"}},
            ], off_id="music_off"),
            node("Privacy Button", rt((0.5, 0), (0, 250), (700, 150), (0.5, 0)), [
                image("ui_blue", raycast=True), rounded(75), button(),
                {"type": "SettingsMenuButton", "m_Settings": {"component": "settings"}, "m_Action": "GDPR_CONSENT"},
            ], [label("Label", "PRIVACY SETTINGS", 54, "ui_white", full())], id="privacy", active=False),
            node("Done Button", rt((0.5, 0), (0, 60), (520, 150), (0.5, 0)), [
                image("ui_green", raycast=True), rounded(75), button(),
                {"type": "SettingsMenuButton", "m_Settings": {"component": "settings"}, "m_Action": "CLOSE"},
            ], [label("Label", "DONE", 64, "ui_white", full())]),
        ]),
    ])}


def main_menu():
    upgrades = [
        fix_button_ids(upgrade_button("Upgrade Speed", "SPEED", "ChargeSpeed", ">>", -300, "speed"), "speed"),
        fix_button_ids(upgrade_button("Upgrade Army", "ARMY", "MaxUnits", "+", 0, "army"), "army"),
        fix_button_ids(upgrade_button("Upgrade Income", "INCOME", "Reward", "$", 300, "income"), "income"),
    ]
    return phase_screen("Main Menu", "MAIN_MENU", [
        {"type": "MainMenuScreen", "m_IncrementalMenu": {"object": "upgrades"}},
    ], [
        node("Settings Button", rt((0, 1), (40, -110), (140, 140), (0, 1)), [
            image("ui_card", raycast=True), rounded(44), button(),
            {"type": "SettingsMenuButton", "m_Action": "OPEN"},
        ], [label("Icon", "\u2699", 96, "ui_ink", full(), bold=False)]),
        pill("Currency", rt((1, 1), (-40, -115), (400, 130), (1, 1)), children=[
            node("Coin", rt((0, 0.5), (22, 0), (92, 92), (0, 0.5)), [image("ui_yellow"), rounded(46)], [
                label("Mark", "$", 58, "ui_ink", full()),
            ]),
            label("Amount", "0", 68, "ui_white", rt((1, 0.5), (-40, 0), (260, 110), (1, 0.5)), "MiddleRight", id="coins",
                  extra=[{"type": "CurrencyDisplay", "m_Formatting": "{0}", "m_AmountDisplay": {"component": "coins"}}]),
        ]),
        label("Title", "VARNOCK", 150, "ui_ink", rt((0.5, 1), (0, -330), (880, 190))),
        label("Level", "LEVEL 1", 72, "ui_sub", rt((0.5, 1), (0, -470), (800, 100)), id="level",
              extra=[{"type": "LevelNumberDisplay", "m_Format": "LEVEL {0}", "m_Text": {"component": "level"}}]),
        progress_bar("Progression", rt((0.5, 1), (0, -580), (820, 170), (0.5, 1)), "menu_progress"),
        big_button("Play Button", "PLAY", "ui_yellow", rt((0.5, 0), (0, 560), (660, 210), (0.5, 0)),
                   {"type": "PlayButton"}, "ui_ink", 120, extra=[bounce(True, True, BREATHE)]),
        node("Upgrades", rt((0.5, 0), (0, 200), (880, 320), (0.5, 0)), [], upgrades, id="upgrades"),
        {"prefab": "SettingsPanel"},
    ])


# ---- in game --------------------------------------------------------------------------------

GAUGES = 5


def in_game():
    gauges = []
    for i in range(GAUGES):
        x = (i - (GAUGES - 1) / 2) * 68
        gauges.append(node("Gauge %d" % (i + 1), rt((0.5, 0), (x, 26), (60, 26), (0.5, 0)), [image("ui_gauge"), rounded(13)], [
            node("Fill", full(), [image("ui_yellow", id="gauge_fill_%d" % i, imageType="Filled", fillMethod="Horizontal",
                                        fillOrigin=0, fillAmount=0), rounded(13)]),
        ], id="gauge_%d" % i))
    return phase_screen("In Game", "GAME", [
        {"type": "GameScreen", "m_BonusLevelTitle": {"object": "bonus_title"}, "m_Score": {"object": "score"},
         "m_BonusLevelTimer": {"object": "bonus_timer"}},
    ], [
        pill("Round", rt((0.5, 1), (0, -110), (380, 150), (0.5, 1)), extra=[
            {"type": "RoundDisplay", "m_FillDuration": 0.6, "m_FillDelay": 0.4, "m_FillColor": c("ui_yellow"),
             "m_ValidatedColor": c("ui_green"), "m_RoundText": {"component": "round_text"},
             "m_RoundFormat": "ROUND {0}/{1}",
             "m_GaugesFill": [{"component": "gauge_fill_%d" % i} for i in range(GAUGES)],
             "m_GaugesImage": [{"component": "gauge_fill_%d" % i} for i in range(GAUGES)],
             "m_GaugeRoots": [{"object": "gauge_%d" % i} for i in range(GAUGES)]},
        ], children=[label("Round Text", "ROUND 0/3", 52, "ui_white", rt((0.5, 1), (0, -16), (360, 70), (0.5, 1)),
                           id="round_text")] + gauges),
        pill("Score", rt((0, 1), (28, -110), (210, 150), (0, 1)), children=[
            label("Caption", "KILLS", 34, "ui_yellow", rt((0.5, 1), (0, -14), (200, 44), (0.5, 1))),
            label("Value", "0", 72, "ui_white", rt((0.5, 0), (0, 14), (200, 84), (0.5, 0)), id="score_text",
                  extra=[{"type": "ScoreDisplay", "m_Text": {"component": "score_text"}}]),
        ], extra=[]),
        node("Bonus Timer", rt((0, 1), (28, -110), (210, 150), (0, 1)), [image("ui_pill"), rounded(75)], [
            label("Caption", "TIME", 34, "ui_yellow", rt((0.5, 1), (0, -14), (200, 44), (0.5, 1))),
            label("Value", "0:30", 72, "ui_white", rt((0.5, 0), (0, 14), (200, 84), (0.5, 0)), id="timer_text",
                  extra=[{"type": "BonusLevelTimerDisplay", "m_Timer": {"component": "timer_text"}}]),
        ], id="bonus_timer", active=False),
        pill("Bonus Title", rt((0.5, 1), (0, -282), (640, 110), (0.5, 1)), extra=[bounce(True, True, BREATHE)], children=[
            label("Label", "BONUS LEVEL!", 70, "ui_yellow", full(), id="bonus_title_text"),
        ]),
        pill("Army", rt((1, 1), (-28, -110), (210, 150), (1, 1)), children=[
            label("Caption", "ARMY", 34, "ui_yellow", rt((0.5, 1), (0, -14), (200, 44), (0.5, 1))),
            label("Value", "0", 72, "ui_white", rt((0.5, 0), (0, 14), (200, 84), (0.5, 0)), id="army_text",
                  extra=[{"type": "CurrentUnitDisplay", "m_Formatting": "{0}", "m_TextUI": {"component": "army_text"}}]),
        ]),
        node("Fever Hint", rt((0.5, 1), (0, -300), (760, 110), (0.5, 1)), [
            {"type": "FeverHint", "m_HintTextGO": {"object": "fever_hint_text"}},
        ], [
            pill("Hint", full(), "ui_fever_ready", children=[
                label("Label", "RELEASE FOR A GIANT!", 50, "ui_white", full()),
            ], extra=[bounce(True, True, BREATHE)]),
        ]),
        node("Fever", rt((0.5, 0), (0, 190), (760, 64), (0.5, 0)), [image("ui_pill"), rounded(35),
                                                                     {"type": "FeverDisplay", "m_Fill": {"component": "fever_fill"},
                                                                      "m_ChargeColor": c("ui_fever"), "m_FeverColor": c("ui_fever_ready")}], [
            node("Fill", full(7), [image("ui_fever", id="fever_fill", imageType="Filled", fillMethod="Horizontal",
                                         fillOrigin=0, fillAmount=0), rounded(25)]),
            label("Caption", "FEVER", 40, "ui_white", full()),
        ]),
        node("Charge", rt((0.5, 0), (0, 268), (760, 40), (0.5, 0)), [
            {"type": "HorizontalLayoutGroup", "spacing": 6, "childControlWidth": True, "childControlHeight": True,
             "childForceExpandWidth": True, "childForceExpandHeight": True},
            {"type": "ChargeDisplay", "m_Charge": {"component": "pip"}, "m_ChargingColor": c("ui_white"),
             "m_FullyChargedColor": c("ui_yellow")},
        ], [node("Pip", rt((0, 1), (0, 0), (20, 44), (0, 1)), [image("ui_white", id="pip"), rounded(12)])]),
        node("Tutorial", full(), [
            {"type": "HandDisplay", "m_HandTr": {"object": "hand"}, "m_TargetShooter": True, "m_ShowUntilLevel": 0,
             "m_WorldOffset": [0, 0, 0], "m_ScreenOffset": [0, -40, 0]},
        ], [
            node("Hand", rt((0, 0), (0, 0), (600, 300), (0.5, 1)), [], [
                node("Touch", rt((0.5, 1), (0, -10), (150, 150), (0.5, 1)), [image("#ffc93ccc"), rounded(75),
                                                                            bounce(True, True, BREATHE)], [
                    label("Finger", "\u261d", 110, "ui_ink", full(), bold=False),
                ]),
                pill("Caption", rt((0.5, 1), (0, -176), (600, 96), (0.5, 1)), children=[
                    label("Label", "HOLD, AIM, RELEASE", 46, "ui_white", full()),
                ]),
            ], id="hand"),
        ]),
    ])


# ---- success ----------------------------------------------------------------------------------

REEL_AMOUNTS = [(2, "ui_blue"), (3, "ui_green"), (4, "ui_purple"), (5, "ui_red")]


def success():
    slot_objects = []
    slot_children = []
    for amount, colour in REEL_AMOUNTS:
        ident = "x%d" % amount
        slot_children.append(node("X%d" % amount, full(), [], [label("Label", "X%d" % amount, 110, colour, full())],
                                  id=ident, active=False))
        slot_objects.append({"m_Amount": amount, "m_Object": {"object": ident}})
    return phase_screen("Success", "SUCCESS", [
        {"type": "SuccessScreen", "m_NumbersDelay": 0.5, "m_MultiplierSlotMachine": {"component": "reel"},
         "m_CoinMultiplierButton": {"component": "video"}, "m_ContinueButton": {"object": "continue"},
         "m_Score": {"component": "score_text"}, "m_Coins": {"component": "coins_text"},
         "m_ProgressionDisplay": {"component": "success_progress_display"}},
    ], [
        node("Scrim", full(), [image("ui_scrim", raycast=True)]),
        label("Title", "LEVEL COMPLETE!", 84, "ui_yellow", rt((0.5, 1), (0, -200), (880, 140)), extra=[pop(0.0, 0.4)]),
        node("Card", rt((0.5, 0.5), (0, 250), (880, 700)), [image("ui_card"), rounded(60)], [
            label("Kills Label", "KILLS", 44, "ui_sub", rt((0.5, 1), (0, -40), (600, 60), (0.5, 1))),
            label("Score", "", 110, "ui_ink", rt((0.5, 1), (0, -100), (600, 130), (0.5, 1)), id="score_text",
                  extra=[bounce()]),
            label("Coins Label", "COINS", 44, "ui_sub", rt((0.5, 1), (0, -250), (600, 60), (0.5, 1))),
            label("Coins", "", 130, "ui_yellow_deep", rt((0.5, 1), (0, -310), (700, 150), (0.5, 1)), id="coins_text",
                  extra=[bounce()]),
            node("Reel", rt((0.5, 0), (0, 40), (320, 200), (0.5, 0)), [
                image("ui_ink"), rounded(40), {"type": "RectMask"},
                {"type": "MultiplierSlotMachineUI", "id": "reel", "m_Duration": 2.2, "m_WeightMultiplier": 1,
                 "m_Slot": {"component": "slot"}, "m_DefaultRandomMultiplier": {"asset": "EndRewardMultipliers"},
                 "m_AnimationCurve": curve((0, 0, 0, 2.4), (1, 1, 0, 0))},
            ], [
                node("Strip", rt((0.5, 0.5), (0, 0), (320, 150), (0.5, 1)), [
                    {"type": "VerticalLayoutGroup", "spacing": 0, "childAlignment": "UpperCenter"},
                ], [
                    node("Slot", rt((0, 1), (0, 0), (320, 150), (0.5, 0.5)), [
                        {"type": "MultiplierSlot", "id": "slot", "m_Objects": slot_objects},
                    ], slot_children),
                ]),
            ]),
        ]),
        progress_bar("Progression", rt((0.5, 0.5), (0, -220), (820, 170)), "success_progress", refresh=False),
        node("Video Button", rt((0.5, 0), (0, 440), (720, 170), (0.5, 0)), [
            image("ui_purple", raycast=True), rounded(85), button(),
            {"type": "CoinMultiplierButton", "id": "video", "m_Format": "X{0} REWARD", "m_Text": {"component": "video_text"},
             "m_DisableAfterWatch": True},
            bounce(True, True, BREATHE),
        ], [
            label("Play Mark", "\u25b6", 64, "ui_white", rt((0, 0.5), (50, 0), (90, 120), (0, 0.5)), bold=False),
            label("Label", "X2 REWARD", 68, "ui_white", rt((0.5, 0.5), (30, 0), (560, 150)), id="video_text"),
        ]),
        big_button("Continue Button", "CONTINUE", "ui_green", rt((0.5, 0), (0, 230), (600, 150), (0.5, 0)),
                   {"type": "HomeButton"}, size=68),
    ])


def set_ids(tree, name, ident):
    """Give the object `name` (depth first) the id `ident`."""
    if tree.get("name") == name:
        tree["id"] = ident
        return True
    return any(set_ids(child, name, ident) for child in tree.get("children", []))


# ---- failure ----------------------------------------------------------------------------------

def failure():
    return phase_screen("Failure", "FAILURE", [], [
        node("Scrim", full(), [image("ui_scrim_fail", raycast=True)]),
        label("Title", "LEVEL FAILED", 110, "ui_red", rt((0.5, 1), (0, -260), (880, 150)), extra=[pop(0.0, 0.4)]),
        label("Subtitle", "The enemy broke through!", 52, "ui_white", rt((0.5, 1), (0, -400), (880, 80)), bold=False),
        node("Card", rt((0.5, 0.5), (0, 200), (760, 420)), [image("ui_card"), rounded(60)], [
            label("Kills Label", "KILLS", 44, "ui_sub", rt((0.5, 1), (0, -40), (600, 60), (0.5, 1))),
            label("Kills", "0", 110, "ui_ink", rt((0.5, 1), (0, -100), (600, 130), (0.5, 1)), id="fail_kills",
                  extra=[{"type": "ScoreDisplay", "m_Text": {"component": "fail_kills"}}]),
            pill("Coins", rt((0.5, 0), (0, 40), (420, 110), (0.5, 0)), "ui_yellow", children=[
                label("Amount", "$0", 64, "ui_ink", full(), id="fail_coins",
                      extra=[{"type": "CurrencyDisplay", "m_Formatting": "${0}", "m_AmountDisplay": {"component": "fail_coins"}}]),
            ]),
        ]),
        big_button("Retry Button", "TRY AGAIN", "ui_yellow", rt((0.5, 0), (0, 470), (680, 200), (0.5, 0)),
                   {"type": "RetryButton"}, "ui_ink", 88, extra=[bounce(True, True, BREATHE)]),
        big_button("Home Button", "HOME", "ui_card", rt((0.5, 0), (0, 250), (460, 140), (0.5, 0)),
                   {"type": "HomeButton"}, "ui_ink", 60),
    ])


def write(name, prefab):
    path = OUT / (name + ".json")
    path.write_text(json.dumps(prefab, indent=1, ensure_ascii=False) + "\n")
    print("wrote", path.relative_to(ROOT))


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    s = success()
    set_ids(s["root"], "Continue Button", "continue")
    write("SettingsPanel", settings_panel())
    write("MainMenuScreen", main_menu())
    hud = in_game()
    set_ids(hud["root"], "Bonus Title", "bonus_title")
    set_ids(hud["root"], "Score", "score")
    set_ids(hud["root"], "Hint", "fever_hint_text")
    write("GameHud", hud)
    write("SuccessScreen", s)
    write("FailureScreen", failure())
