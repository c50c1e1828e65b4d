#!/usr/bin/env python3
"""Writes the layouts of the screens between start-up and driving.

The menus repeat themselves (level buttons with their badges, buses on their
stands, day tiles, picture and flag choices), so they are described here
compactly and written out as scene files. The build writes them into its own
tree; none is committed:

    tools/menu_scenes.py --out DIR  # writes the scene files into DIR (the build does)
    tools/menu_scenes.py --list     # names the files it writes
"""

import sys

from scene_output import write_scenes

from route_scene import BUS_NAMES, BUS_TOP_SPEED  # noqa: E402
from offroad_scene import TOP_SPEED as OFFROAD_TOP_SPEED  # noqa: E402

# Colours of the menus.
NAVY = "#14263D"
PANEL = "#1E3A5C"  # opaque: what a panel covers never shows through it
COVER = "#000000D9"
SOLID_COVER = "#05080C"  # a cover nothing shows through
GOLD = "#F2B233"
GREEN = "#3FA34D"
RED = "#C0392B"
BLUE = "#2F80ED"
GREY = "#7F8C8D"
INK = "#1A1A1A"
WHITE = "#FFFFFF"

CANVAS = (1920, 1080)

# The top banners sit in both top corners, 728 x 90 each: nothing the player needs goes under them, so the
# titles, the back button and the balance share one row just below.
TITLE_Y = -150
# Covers and modal panels reach past the reference canvas so that a window of another shape (4:3, say) is
# covered to its edges; the shade is their first child, under everything they carry.
SHADE = (4000, 3000)


# ---------------------------------------------------------------- building blocks

def rect(anchor=(0.5, 0.5), offset=(0, 0), size=(200, 80), pivot=(0.5, 0.5)):
    return {"anchor": list(anchor), "offset": list(offset), "size": list(size), "pivot": list(pivot)}


def node(name, *, r=None, components=(), children=(), active=True, tag=None, position=None, rotation=None,
         shape=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = list(rotation)
    if shape is not None:
        o["shape"] = shape
    if r is not None:
        o["rect"] = r
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def box(size, color):
    return {"kind": "box", "size": list(size), "color": color}


def call(operation, target="Controller", arg=None, pass_value=False):
    c = {"call": operation, "target": target}
    if arg is not None:
        c["arg"] = arg
    if pass_value:
        c["passValue"] = True
    return c


def text(name, words, *, anchor=(0.5, 0.5), offset=(0, 0), size=(600, 80), font=36, color=WHITE, active=True):
    return node(name, r=rect(anchor, offset, size), active=active,
                components=[{"type": "Text", "text": words, "fontSize": font, "color": color}])


def label(owner, words, size, font=34, color=INK):
    return node(owner + "Label", r=rect(size=size),
                components=[{"type": "Text", "text": words, "fontSize": font, "color": color}])


def button(name, words, calls, *, anchor=(0.5, 0.5), offset=(0, 0), size=(360, 100), color=GOLD, font=34,
           interactable=True, active=True, children=(), label_color=INK):
    b = {"type": "Button", "onClick": list(calls)}
    if not interactable:
        b["interactable"] = False
    kids = ([label(name, words, size, font, label_color)] if words else []) + list(children)
    return node(name, r=rect(anchor, offset, size), active=active,
                components=[{"type": "Image", "color": color}, b], children=kids)


def panel(name, *, children=(), active=False, color=PANEL, size=CANVAS, anchor=(0.5, 0.5), offset=(0, 0),
          components=()):
    return node(name, r=rect(anchor, offset, size), active=active,
                components=[{"type": "Image", "color": color}] + list(components), children=children)


def shade(owner, color):
    return node(owner + "Shade", r=rect(size=SHADE), components=[{"type": "Image", "color": color}])


def screen_panel(name, *, children=(), active=False, color=COVER, components=()):
    """A panel over the whole window: nothing under it can be tapped."""
    return panel(name, active=active, color="#00000000", components=components,
                 children=[shade(name, color)] + list(children))


def modal(name, size, *, children=(), components=()):
    """A dialog box in the middle of a dimmed window."""
    return screen_panel(name, color="#00000099", components=components,
                        children=[panel(name + "Box", active=True, size=size, children=children)])


def notice(name, words):
    """A message over the screen that the game shows and hides by itself."""
    return panel(name, size=(900, 220), color="#8E2A2AEE",
                 children=[text(name + "Text", words, size=(860, 180), font=40)])


def cover(name, words, *, active=False, children=(), color=COVER):
    """A full-screen loading cover; the bottom-left banner shows while it is up."""
    return screen_panel(name, active=active, color=color, components=[{"type": "AddLoadingscript"}],
                        children=[text(name + "Text", words, size=(900, 120), font=56)] + list(children))


def sound(name, clip, loop=False):
    return node(name, components=[{"type": "AudioSource", "clip": clip, "loop": loop}])


def canvas(*children):
    return node("Canvas", r=rect(size=CANVAS), children=children)


def stage(backdrop=NAVY, camera_name="Main Camera", camera_extra=(), light_name="Directional Light",
          light_enabled=True):
    light = {"type": "Light"}
    if not light_enabled:
        light["enabled"] = False
    return [
        node(camera_name, position=(0, 4, -14), rotation=(10, 0, 0),
             components=[{"type": "Camera"}] + list(camera_extra)),
        node(light_name, rotation=(50, -30, 0), components=[light]),
        node("Backdrop", position=(0, 6, 14), shape=box((60, 30, 1), backdrop)),
        node("Floor", position=(0, -0.05, 0), shape=box((60, 0.1, 40), "#2B3A42")),
    ]


def balance_box(field):
    """The balance in the top right corner, with a coin beside it."""
    return [
        node("CoinIcon", r=rect((1, 1), (-330, TITLE_Y), (70, 70)), components=[{"type": "Image", "color": GOLD}]),
        text(field, "0", anchor=(1, 1), offset=(-160, TITLE_Y), size=(260, 80), font=44, color=GOLD),
    ]


def back_button(target="Controller", op="Back", name="BackButton"):
    return button(name, "Back", [call(op, target)], anchor=(0, 1), offset=(150, TITLE_Y), size=(220, 90), color=GREY,
                  label_color=WHITE)


def scene(objects):
    return {"objects": objects}


def bus(name, color, position=(0, 0, 0), active=True):
    """A bus model: body, window band, bumpers and four wheels."""
    wheels = [node(f"{name}Wheel{i}", position=(x, 0.55, z), rotation=(0, 0, 90),
                   shape={"kind": "cylinder", "size": [1.1, 0.5, 1.1], "color": "#111111"})
              for i, (x, z) in enumerate([(-1.3, 3.2), (1.3, 3.2), (-1.3, -3.2), (1.3, -3.2)])]
    return node(name, position=position, active=active, shape=box((2.6, 2.8, 10), color), children=[
        node(name + "Windows", position=(0, 0.5, 0), shape=box((2.65, 0.9, 9.2), "#9ED8F0")),
        node(name + "Bumper", position=(0, -0.9, 5.05), shape=box((2.6, 0.4, 0.2), "#333333")),
    ] + wheels)


# ---------------------------------------------------------------- splash and intro

def splash():
    return scene(stage("#102030") + [
        node("SplashScreen", components=[{"type": "Splash", "loadingpanel": "loadingpanel"}]),
        bus("SplashBus", GOLD, position=(0, 1.4, 0)),
        canvas(
            text("Title", "Coachline", anchor=(0.5, 1), offset=(0, -120), size=(1200, 140), font=96, color=GOLD),
            button("Play", "Play", [call("Splash.mainscene", "SplashScreen")], offset=(0, -220), size=(420, 110)),
            button("PrivacyPolicy", "Privacy Policy", [call("Splash.privacy", "SplashScreen")], offset=(0, -360),
                   size=(420, 90), color=GREY, label_color=WHITE),
            # The cover that comes up after 5 s carries its own Play button where the first one was, so
            # that a player who waited (or sat out an app-open ad) can still go on. Both are placed from the
            # middle, where the cover and the window agree whatever the window's shape.
            # Opaque, so that the splash's own Play does not show through under the cover's.
            cover("loadingpanel", "Loading...", color=SOLID_COVER, children=[
                button("LoadingPlay", "Play", [call("Splash.mainscene", "SplashScreen")], offset=(0, -220),
                       size=(420, 110))]),
        ),
    ])


def intro():
    ctrl = {"type": "MainAnim", "skipbtn": "skipbtn", "loadingads": "loadingads", "directionlight": "directionlight"}
    road = [node(f"RoadStripe{i}", position=(0, 0.01, -20 + 8 * i), shape=box((0.3, 0.02, 3), WHITE))
            for i in range(6)]
    return scene([
        node("Main Camera", position=(6, 5, -16), rotation=(12, -20, 0), components=[{"type": "Camera"}]),
        node("directionlight", rotation=(50, -30, 0), components=[{"type": "Light"}]),
        # Wide enough for the camera's slant view, with grass on both sides of the road.
        node("Backdrop", position=(0, 8, 30), shape=box((200, 40, 1), "#6FA8DC")),
        node("Grass", position=(0, -0.02, 0), shape=box((200, 0.02, 120), "#4E7D3A")),
        node("Road", position=(0, 0, 0), shape=box((8, 0.02, 60), "#3B3B3B"), children=road),
        bus("IntroBus", RED, position=(0, 1.4, 0)),
        node("Controller", components=[ctrl]),
        canvas(
            text("IntroTitle", "A day on the route", anchor=(0.5, 1), offset=(0, -100), size=(1400, 120),
                 font=72),
            button("skipbtn", "Skip", [call("MainAnim.skipbtnfun")], anchor=(1, 0), offset=(-170, 90),
                   size=(240, 100), active=False),
            cover("loadingads", "Loading..."),
        ),
    ])


# ---------------------------------------------------------------- daily reward

DAY_COINS = [100, 200, 300, 400, 500, 750, 1000]


def daily_reward():
    tiles = []
    for i, coins in enumerate(DAY_COINS):
        tiles.append(node(f"rewardDays{i}", r=rect((0.5, 0.5), (-660 + 220 * i, 80), (200, 260)),
                          components=[{"type": "Image", "color": "#2E5C8A"}], children=[
            node(f"rewardDays{i}Today", active=False, r=rect((0.5, 0), (0, 30), (200, 40)),
                 components=[{"type": "Image", "color": GREEN}],
                 children=[text(f"rewardDays{i}TodayText", "Today", size=(200, 40), font=28)]),
            text(f"rewardDays{i}Day", f"Day {i + 1}", anchor=(0.5, 1), offset=(0, -40), size=(200, 60), font=34),
            text(f"rewardDays{i}Coins", f"{coins}", anchor=(0.5, 0.5), offset=(0, -10), size=(200, 70), font=44,
                 color=GOLD),
        ]))
    ctrl = {
        "type": "DailyReward",
        "rewardDays": [f"rewardDays{i}" for i in range(len(DAY_COINS))],
        "rewardCoins": DAY_COINS,
        "claimButton": "claimButton", "okayButton": "okayButton", "timerPanel": "timerPanel",
        "timerText": "timerText", "claimYourRewardpanel": "claimYourRewardpanel", "rewardPanel": "rewardPanel",
        "rewardText": "rewardText", "totalCoinsText": "totalCoinsText", "loadingpanel": "loadingpanel",
        "dailyrewardpanel": "dailyrewardpanel", "DailyrewardMainPanel": "DailyrewardMainPanel",
    }
    main_panel = panel("DailyrewardMainPanel", active=True, size=(1600, 720), offset=(0, -20), children=[
        text("DailyRewardTitle", "Daily Reward", anchor=(0.5, 1), offset=(0, -60), size=(900, 100), font=64,
             color=GOLD),
        button("CloseButton", "X", [call("DailyReward.CloseRewardPanel")], anchor=(1, 1), offset=(-60, -60),
               size=(90, 90), color=RED, label_color=WHITE),
        *tiles,
        node("claimYourRewardpanel", r=rect((0.5, 0), (0, 250), (900, 70)), active=False,
             components=[{"type": "Text", "text": "Claim your reward!", "fontSize": 40, "color": WHITE}]),
        button("claimButton", "Claim", [call("DailyReward.ClaimReward")], anchor=(0.5, 0), offset=(0, 130),
               size=(380, 110), color=GREEN, label_color=WHITE, active=False),
        panel("timerPanel", active=False, size=(700, 90), anchor=(0.5, 0), offset=(0, 260), color="#00000066",
              children=[text("timerText", "00:00:00", size=(700, 90), font=48)]),
        button("okayButton", "OK", [call("DailyReward.loadscene")], anchor=(0.5, 0), offset=(0, 130),
               size=(380, 110), active=False),
    ])
    return scene(stage() + [
        node("Controller", components=[ctrl]),
        canvas(
            text("totalCoinsText", "Coins: 0", anchor=(1, 1), offset=(-200, -170), size=(400, 80), font=44,
                 color=GOLD),
            panel("dailyrewardpanel", color="#00000000", children=[
                main_panel,
                # Placed from the middle: this panel is the reference canvas, wider than a 4:3 window.
                button("Continue", "Main Menu", [call("DailyReward.loadscene")], anchor=(0.5, 0),
                       offset=(560, 70), size=(360, 100), color=BLUE, label_color=WHITE),
            ]),
            modal("rewardPanel", (1000, 480), children=[
                text("rewardText", "", size=(900, 120), offset=(0, 60), font=56, color=GOLD),
                button("RewardContinue", "Continue", [call("DailyReward.loadscene")], anchor=(0.5, 0),
                       offset=(0, 90), size=(380, 100), color=GREEN, label_color=WHITE),
            ]),
            cover("loadingpanel", "Loading..."),
        ),
    ])


# ---------------------------------------------------------------- main menu

PICTURE_COLOURS = ["#E74C3C", "#E67E22", "#F1C40F", "#2ECC71", "#1ABC9C", "#3498DB", "#9B59B6", "#34495E",
                   "#FF6F91", "#8D6E63"]


def main_menu():
    pictures = [node(f"profilepics{k}", active=(k == 0), r=rect(size=(150, 150)),
                     components=[{"type": "Image", "color": colour}],
                     children=[text(f"profilepics{k}Number", str(k + 1), size=(150, 150), font=60)])
                for k, colour in enumerate(PICTURE_COLOURS)]
    ctrl = {
        "type": "MainMenu",
        "totalCoins": "totalCoins", "loadname": "loadname",
        "profilepics": [f"profilepics{k}" for k in range(10)],
        "seting_panel": "seting_panel", "exitpanel": "exitpanel", "textpanel": "textpanel",
        "rewardpanel": "rewardpanel", "rewardcoins": "rewardcoins", "golads": "golads", "netpanel": "netpanel",
        "loadingpanel": "loadingpanel", "playsound": "playsound", "gamesound": "gamesound",
    }
    m = "MainMenu."
    left = [("Play", "play"), ("Garage", "Garadge"), ("Profile", "loadprofile"),
            ("Daily Reward", "loaddailyreward"), ("Settings", "seting"), ("Exit", "exitpanelopen")]
    menu_buttons = [button(f"{words.replace(' ', '')}Button", words, [call(m + op)], anchor=(0, 0.5),
                           offset=(260, 185 - 105 * i), size=(400, 90), color=GOLD if i == 0 else BLUE,
                           label_color=INK if i == 0 else WHITE)
                    for i, (words, op) in enumerate(left)]
    right = [("Free 250 Coins", [call(m + "freecoins", arg=250)]), ("Gift 100 Coins", [call(m + "claim")]),
             ("Coin Counter", [call(m + "Dailyreward")]), ("Double Coins", [call(m + "coinsdouble")]),
             ("Rate Us", [call(m + "rateus")]), ("More Games", [call(m + "more")]),
             ("Privacy", [call(m + "privacy")]), ("Construction", [call(m + "constructionadd")])]
    side_buttons = [button(f"{words.replace(' ', '')}Button", words, calls, anchor=(1, 0.5),
                           offset=(-230, 250 - 88 * i), size=(360, 76), color=GREEN if i < 4 else GREY,
                           font=30, label_color=WHITE)
                    for i, (words, calls) in enumerate(right)]
    # Share and review sit under the left column, clear of the banners.
    share_review = [
        button("ShareButton", "Share", [call(m + "share")], anchor=(0, 0),
               offset=(160, 75), size=(190, 76), color=GREEN, font=30, label_color=WHITE),
        button("ReviewButton", "Review", [call(m + "review")], anchor=(0, 0),
               offset=(360, 75), size=(190, 76), color=GREEN, font=30, label_color=WHITE),
    ]
    d = "DesktopSettings."
    # The bottom-left banner shows while the settings (or their keys page) are open.
    settings = modal("seting_panel", (1100, 1000), components=[
        {"type": "Settingads"},
        {"type": "VolumeSaveController", "Volumeslider": "Volumeslider"},
        {"type": "DesktopSettings", "adsOnButton": "adsOnButton", "adsOffButton": "adsOffButton",
         "keysPanel": "keysPanel", "keysLeft": "keysLeft", "keysRight": "keysRight"}], children=[
        text("SettingsTitle", "Settings", anchor=(0.5, 1), offset=(0, -60), size=(600, 90), font=56, color=GOLD),
        text("ControlsLabel", "Controls", anchor=(0.5, 1), offset=(0, -150), size=(600, 60), font=36),
        button("ArrowsButton", "Arrows", [call(m + "setcontrolsarrow")], anchor=(0.5, 1), offset=(-330, -240),
               size=(300, 90)),
        button("SteeringButton", "Steering", [call(m + "setcontrolsStearing")], anchor=(0.5, 1),
               offset=(0, -240), size=(300, 90)),
        button("TiltButton", "Tilt", [call(m + "setcontrolsTilt")], anchor=(0.5, 1), offset=(330, -240),
               size=(300, 90)),
        text("SoundLabel", "Sound", anchor=(0.5, 1), offset=(0, -340), size=(600, 60), font=36),
        button("SoundOnButton", "On", [call(m + "SoundOn")], anchor=(0.5, 1), offset=(-170, -420),
               size=(300, 90), color=GREEN, label_color=WHITE),
        button("SoundOffButton", "Off", [call(m + "SoundOff")], anchor=(0.5, 1), offset=(170, -420),
               size=(300, 90), color=RED, label_color=WHITE),
        text("AdsLabel", "Full-screen ads (rewarded ads stay)", anchor=(0.5, 1), offset=(0, -510),
             size=(900, 60), font=36),
        button("adsOnButton", "On", [call(d + "AdsOn", "seting_panel")], anchor=(0.5, 1), offset=(-170, -590),
               size=(300, 90), color=GREEN, label_color=WHITE),
        button("adsOffButton", "Off", [call(d + "AdsOff", "seting_panel")], anchor=(0.5, 1), offset=(170, -590),
               size=(300, 90), color=RED, label_color=WHITE),
        text("VolumeLabel", "Volume", anchor=(0.5, 0), offset=(0, 270), size=(600, 60), font=36),
        node("Volumeslider", r=rect((0.5, 0), (0, 200), (700, 50)), components=[
            {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
             "onValueChanged": [call("VolumeSaveController.VolumeSlider", "seting_panel", pass_value=True)]}]),
        # Above the bottom-left banner's strip, which the open settings bring up.
        button("SettingsClose", "Close", [call(m + "setingclose")], anchor=(0.5, 0), offset=(-170, 110),
               size=(300, 90), color=GREY, label_color=WHITE),
        button("KeysButton", "Keys", [call(d + "ShowKeys", "seting_panel")], anchor=(0.5, 0), offset=(170, 110),
               size=(300, 90), color=BLUE, label_color=WHITE),
    ])
    keys_panel = modal("keysPanel", (1760, 1000), components=[{"type": "SettingAds"}], children=[
        # Below the top banners' strip.
        text("KeysTitle", "Keys and pad buttons", anchor=(0.5, 1), offset=(0, -100), size=(900, 70), font=46,
             color=GOLD),
        text("keysLeft", "", anchor=(0.5, 0.5), offset=(-430, 10), size=(840, 760), font=25),
        text("keysRight", "", anchor=(0.5, 0.5), offset=(430, 10), size=(840, 760), font=25),
        button("KeysClose", "Close", [call(d + "HideKeys", "seting_panel")], anchor=(0.5, 0), offset=(0, 40),
               size=(300, 80), color=GREY, label_color=WHITE),
    ])
    exit_panel = modal("exitpanel", (900, 420), children=[
        text("ExitQuestion", "Leave the game?", offset=(0, 80), size=(800, 100), font=52),
        button("ExitYes", "Yes", [call(m + "quit")], anchor=(0.5, 0), offset=(-190, 90), size=(300, 100),
               color=RED, label_color=WHITE),
        button("ExitNo", "No", [call(m + "exitpanelclose")], anchor=(0.5, 0), offset=(190, 90), size=(300, 100),
               color=GREEN, label_color=WHITE),
    ])
    return scene(stage() + [
        bus("MenuBus", GOLD, position=(0, 1.4, 2)),
        node("Controller", components=[ctrl]),
        sound("playsound", "click"),
        sound("gamesound", "menu melody", loop=True),
        canvas(
            node("PictureFrame", r=rect((0, 1), (120, -195), (170, 170)),
                 components=[{"type": "Image", "color": WHITE}], children=pictures),
            # A name of the full 20 characters fits on one line.
            text("loadname", "", anchor=(0, 1), offset=(430, -160), size=(460, 60), font=34),
            button("ConfirmProfile", "Confirm profile", [call(m + "profileok")], anchor=(0, 1),
                   offset=(420, -240), size=(360, 70), color=GREEN, font=28, label_color=WHITE),
            *balance_box("totalCoins"),
            text("MenuTitle", "Coachline", anchor=(0.5, 1), offset=(0, TITLE_Y), size=(900, 110), font=72,
                 color=GOLD),
            *menu_buttons,
            *side_buttons,
            *share_review,
            button("Addbtn", "Try our other game", [call(m + "Addbtn")], anchor=(0.5, 0), offset=(0, 70),
                   size=(520, 90), color="#8E44AD", label_color=WHITE),
            panel("textpanel", size=(700, 110), anchor=(0.5, 0), offset=(0, 190),
                  children=[text("textpanelText", "Profile saved!", size=(680, 100), font=44)]),
            settings,
            keys_panel,
            exit_panel,
            panel("golads", size=(900, 260), children=[
                text("goladsText", "Preparing your reward...", size=(860, 200), font=44)]),
            panel("rewardpanel", size=(1000, 300), children=[
                text("rewardcoins", "<color=#3AFF00>Congrats!</color> You earn 100 coins", size=(960, 240),
                     font=48)]),
            notice("netpanel", "No internet connection"),
            cover("loadingpanel", "Loading..."),
        ),
    ])


# ---------------------------------------------------------------- profile

FLAGS = [("Red", "#C0392B"), ("Blue", "#2F80ED"), ("Green", "#27AE60"), ("Gold", "#F2B233"),
         ("White", "#ECF0F1")]


def profile():
    p = "PlayerData."
    flags = [button(f"Flag{words}", "", [call(p + "setfalgname", arg=f"flag{words}")], anchor=(0, 0.5),
                    offset=(110 + 170 * i, 0), size=(140, 90), color=colour)
             for i, (words, colour) in enumerate(FLAGS)]
    pictures = [button(f"Picture{k + 1}", str(k + 1), [call(p + "setprofilepic", arg=f"image{k + 1}")],
                       anchor=(0, 0.5), offset=(85 + 140 * k, 0), size=(120, 120), color=colour, font=44,
                       label_color=WHITE)
                for k, colour in enumerate(PICTURE_COLOURS)]
    ctrl = {
        "type": "PlayerData", "inputtext": "inputtext", "inputtextcompany": "inputtextcompany",
        "addpanel": "addpanel", "nameofplayer": "nameofplayer", "nameofcompany": "nameofcompany",
        "selectorsflag": "selectorsflag", "selectorimg": "selectorimg", "loadname": "loadname",
        "loadcompanyname": "loadcompanyname", "editloadname": "editloadname",
        "editloadcompanyname": "editloadcompanyname",
    }

    def field(name, hint, op, y):
        return [
            text("nameofplayer" if name == "inputtext" else "nameofcompany", hint, anchor=(0.5, 1),
                 offset=(-520, y), size=(420, 70), font=40),
            node(name, r=rect((0.5, 1), (0, y), (560, 80)), components=[
                {"type": "Image", "color": WHITE},
                {"type": "InputField", "placeholder": hint, "characterLimit": 20,
                 "onEndEdit": [call(p + op)]}]),
            button(f"{name}Save", "Save", [call(p + op)], anchor=(0.5, 1), offset=(430, y), size=(220, 80),
                   color=GREEN, label_color=WHITE),
        ]

    return scene(stage() + [
        node("Controller", components=[ctrl]),
        canvas(
            text("ProfileTitle", "Profile", anchor=(0.5, 1), offset=(0, TITLE_Y), size=(900, 110), font=72, color=GOLD),
            node("loadname", r=rect((0, 1), (200, -70), (300, 60))),
            node("loadcompanyname", r=rect((0, 1), (200, -130), (300, 60))),
            node("editloadname", r=rect((0, 1), (200, -190), (300, 60))),
            node("editloadcompanyname", r=rect((0, 1), (200, -250), (300, 60))),
            *field("inputtext", "Your name", "setname", -260),
            *field("inputtextcompany", "Company", "setCompany", -370),
            text("FlagLabel", "Flag", anchor=(0.5, 0.5), offset=(0, 85), size=(400, 60), font=40),
            node("selectorsflag", r=rect((0.5, 0.5), (0, -10), (170 * len(FLAGS) + 60, 110)),
                 components=[{"type": "Image", "color": "#00000055"}], children=flags),
            text("PictureLabel", "Picture", anchor=(0.5, 0), offset=(0, 330), size=(400, 60), font=40),
            node("selectorimg", r=rect((0.5, 0), (0, 230), (140 * 10 + 30, 140)),
                 components=[{"type": "Image", "color": "#00000055"}], children=pictures),
            button("Done", "Done", [call(p + "loadscene")], anchor=(1, 0), offset=(-220, 70), size=(320, 100),
                   color=GOLD),
            button("OkButton", "OK", [call(p + "okbutton")], anchor=(0, 0), offset=(200, 70), size=(240, 100),
                   color=GREY, label_color=WHITE),
            cover("addpanel", "Loading..."),
        ),
    ])


# ---------------------------------------------------------------- mode and weather screens

def mode():
    s = "ModeScript."
    modes = [("Day City", "Daymode", "#F39C12"), ("Route", "offroadmode", "#27AE60"),
             ("Race", "Racingmode", "#C0392B"), ("Parking", "parkingmode", "#2F80ED"),
             ("Classic City", "Classicmode", "#16A085"), ("Offroad", "OffroadTracksmode", "#A04000")]
    ctrl = {"type": "ModeScript", "totalCoins": "totalCoins", "loadingpanel": "loadingpanel",
            "modepanel": "modepanel", "modesound": "modesound"}
    # Two rows of three cards: wide enough to tap, narrow enough for a 4:3 window.
    cards = [button(f"{op}Button", words, [call(s + op)], offset=(-460 + 460 * (i % 3), 125 - 250 * (i // 3)),
                    size=(420, 220), color=colour, font=48, label_color=WHITE)
             for i, (words, op, colour) in enumerate(modes)]
    return scene(stage() + [
        node("Controller", components=[ctrl]),
        sound("modesound", "click"),
        canvas(
            text("ModeTitle", "Choose a mode", anchor=(0.5, 1), offset=(0, TITLE_Y), size=(900, 110), font=72,
                 color=GOLD),
            *balance_box("totalCoins"),
            back_button(op="ModeScript.Back"),
            panel("modepanel", color="#00000000", size=(1400, 500), offset=(0, -20), children=cards),
            button("Addbtn", "Try our other game", [call(s + "Addbtn")], anchor=(0.5, 0), offset=(0, 70),
                   size=(520, 90), color="#8E44AD", label_color=WHITE),
            cover("loadingpanel", "Loading..."),
        ),
    ])


def weather_choices(prefix, size=(380, 300)):
    looks = [("Day", "Dayweather", "#F1C40F"), ("Night", "Nightweather", "#2C3E50"),
             ("Rain", "Rainweather", "#5D6D7E")]
    return [button(f"{words}Button", words, [call(prefix + op)], offset=(-430 + 430 * i, -20), size=size,
                   color=colour, font=48, label_color=WHITE if words != "Day" else INK)
            for i, (words, op, colour) in enumerate(looks)]


def weather_screen():
    ctrl = {"type": "WeatherSelection", "totalCoins": "totalCoins", "loadingpanel": "loadingpanel",
            "modepanel": "modepanel", "modesound": "modesound"}
    return scene(stage() + [
        node("Controller", components=[ctrl]),
        sound("modesound", "click"),
        canvas(
            text("WeatherTitle", "Choose the weather", anchor=(0.5, 1), offset=(0, TITLE_Y), size=(900, 110),
                 font=72, color=GOLD),
            *balance_box("totalCoins"),
            back_button(op="WeatherSelection.Back"),
            panel("modepanel", color="#00000000", size=(1500, 400),
                  children=weather_choices("WeatherSelection.")),
            cover("loadingpanel", "Loading..."),
        ),
    ])


# ---------------------------------------------------------------- level selection

# type, scene title, levels of the mode, badges of a level button (child 0 first),
# operation of child 0, whether the screen has the weather panel, the background load
# and the start cover, the no-connection notice.
LEVEL_SCREENS = {
    "Level": ("LevelSelectionoffroad", "Route", 6, ("ad", "lock"), True, True, True),
    "LevelDay": ("LevelSelectionDay", "Day City", 10, ("ad", "lock"), True, True, True),
    "LevelParking": ("LevelSelectionParking", "Parking", 10, ("lock",), False, False, True),
    "LevelRace": ("LevelSelectionRacing", "Race", 10, ("lock",), False, False, False),
    "LevelClassic": ("LevelSelection", "Classic Route", 6, ("lock",), True, False, True),
    "LevelClassicCity": ("LevelSelectionClassicCity", "Classic City", 9, ("lock",), False, False, False),
    "LevelOffroadMode": ("LevelSelectionOffroadMode", "Offroad", 10, ("lock",), False, False, False),
}

# Screens whose locked levels open only by finishing the level before them.
NO_EARLY_OPENING = {"LevelSelectionRacing", "LevelSelectionClassicCity", "LevelSelectionOffroadMode"}


# A level button, and its spacing in the grid: a comfortable target even in an 800 x 600 window.
LEVEL_BUTTON = (260, 220)
LEVEL_SPACING = (300, 260)


def level_number(name, number):
    """The level number, in the upper part of its button, where every button of the grid has it."""
    return text(name + "Label", str(number), anchor=(0.5, 1), offset=(0, -70), size=(LEVEL_BUTTON[0], 100),
                font=64)


def level_button(kind, j, badges, early_open):
    """Entry j: the button of level number j + 2, with its badges over it."""
    number = j + 2
    kids = []
    for b, badge in enumerate(badges):
        name = f"LevelButton{j}{'Ad' if badge == 'ad' else 'Lock'}"
        colour = "#8E44ADEE" if badge == "ad" else "#000000AA"
        words = "Watch ad" if badge == "ad" else "Locked"
        # On the route and day screens both badges start hidden: the ad-badge pass shows the ad badge
        # where it applies, and an open level never carries a lock.
        shown = len(badges) == 1
        # The badge's words sit in its lower part, under the level number drawn over it.
        words_below = text(name + "Label", words, anchor=(0.5, 0), offset=(0, 40), size=(LEVEL_BUTTON[0], 50),
                           font=28)
        if b == 0 and early_open:
            kids.append(button(name, "", [call(f"{kind}.Level{number}")], size=LEVEL_BUTTON, color=colour,
                               font=30, label_color=WHITE, active=shown, children=[words_below]))
        else:
            kids.append(node(name, r=rect(size=LEVEL_BUTTON), active=shown,
                             components=[{"type": "Image", "color": colour}], children=[words_below]))
    return kids


def level_screen(scene_name):
    kind, title, levels, badges, weather, background, notice_panel = LEVEL_SCREENS[scene_name]
    early_open = kind not in NO_EARLY_OPENING
    count = levels - 1
    grid = []
    # Two rows: five columns for ten levels, three for six.
    columns = (levels + 1) // 2
    for index in range(levels):
        column, row = index % columns, index // columns
        offset = (round(LEVEL_SPACING[0] * (column - (columns - 1) / 2)), round(LEVEL_SPACING[1] * (0.5 - row)))
        if index == 0:
            grid.append(button("Level1", "", [call(f"{kind}.SelectLevel", arg=0)], offset=offset,
                               size=LEVEL_BUTTON, color=GREEN, children=[level_number("Level1", 1)]))
        else:
            j = index - 1
            # The badges come first: the screens find them as child 0 and child 1.
            name = f"LevelButton{j}"
            kids = level_button(kind, j, badges, early_open) + [level_number(name, index + 1)]
            grid.append(button(name, "", [call(f"{kind}.SelectLevel", arg=index)], offset=offset,
                               size=LEVEL_BUTTON, color=GREEN, interactable=False, children=kids))
    ctrl = {"type": kind, "LevelButton": [f"LevelButton{j}" for j in range(count)], "totalcoins": "totalcoins",
            "loading_p": "loading_p"}
    if notice_panel:
        ctrl["internetpanel"] = "internetpanel"
    if weather:
        ctrl["weatherpanel"] = "weatherpanel"
    if background:
        ctrl.update({"start_loading_p": "start_loading_p", "levelsound": "levelsound", "fillImage": "fillImage"})
    extra_canvas = []
    if weather:
        # The panel covers the screen's own back button, so it carries one of its own.
        extra_canvas.append(screen_panel("weatherpanel", color=PANEL, children=[
            text("weatherpanelTitle", "Choose the weather", anchor=(0.5, 1), offset=(0, TITLE_Y), size=(900, 100),
                 font=64, color=GOLD),
            button("weatherpanelBack", "Back", [call(f"{kind}.Back")], anchor=(0.5, 1), offset=(-650, TITLE_Y),
                   size=(220, 90), color=GREY, label_color=WHITE)] + weather_choices(kind + ".")))
    if background:
        extra_canvas.append(cover("start_loading_p", "Get ready..."))
    loading_children = []
    if background:
        loading_children = [
            node("fillBar", r=rect((0.5, 0.5), (0, -120), (1000, 50)),
                 components=[{"type": "Image", "color": "#FFFFFF33"}], children=[
                node("fillImage", r=rect(size=(1000, 50)),
                     components=[{"type": "Image", "color": GOLD, "filled": True, "fillAmount": 0}])])]
    extra_canvas.append(cover("loading_p", "Loading...", children=loading_children))
    if notice_panel:
        extra_canvas.append(notice("internetpanel", "No internet connection"))
    objects = stage() + [node("Controller", components=[ctrl])]
    if background:
        objects.append(sound("levelsound", "menu melody", loop=True))
    objects.append(canvas(
        text("LevelTitle", f"{title} levels", anchor=(0.5, 1), offset=(0, TITLE_Y), size=(900, 110),
             font=72, color=GOLD),
        *balance_box("totalcoins"),
        back_button(op=f"{kind}.Back"),
        node("LevelGrid", r=rect(size=(1500, 520), offset=(0, -60)), children=grid),
        *extra_canvas,
    ))
    return scene(objects)


# ---------------------------------------------------------------- garages

BUSES = [("#F2B233", 0), ("#C0392B", 2000), ("#2F80ED", 4000), ("#27AE60", 6000), ("#8E44AD", 8000),
         ("#ECF0F1", 10000)]
OFFROAD_VEHICLES = [("#D35400", 0), ("#16A085", 3000), ("#7F8C8D", 5000), ("#2C3E50", 8000)]
# The showroom plate shows each vehicle's name and the top speed its levels' vehicle drives at.
OFFROAD_NAMES = ["Trail Runner", "Forest Hauler", "Quarry Mule", "Ridge Climber"]


def showroom_plate():
    """The plate under the turning model: the bus's name and its top speed."""
    return [
        node("DetailsPlate", r=rect((0.5, 1), (0, -290), (560, 120)),
             components=[{"type": "Image", "color": "#000000B3"}]),
        text("details", "", anchor=(0.5, 1), offset=(0, -290), size=(560, 120), font=38, color=WHITE),
    ]


def garage_panels(owner):
    ok = [call(f"{owner}.Ok")]
    return [
        panel("Panel0", size=(900, 360), children=[
            text("Panel0Text", "Bus bought!", offset=(0, 60), size=(800, 100), font=56, color=GOLD),
            button("Panel0Ok", "OK", ok, anchor=(0.5, 0), offset=(0, 80), size=(260, 90))]),
        panel("Panel1", size=(900, 360), children=[
            text("Panel1Text", "Not enough coins", offset=(0, 60), size=(800, 100), font=56),
            button("Panel1Ok", "OK", ok, anchor=(0.5, 0), offset=(0, 80), size=(260, 90))]),
    ]


def garage_controls(owner, select_words):
    g = owner + "."
    return [
        node("PricePlate", r=rect((0.5, 0), (0, 300), (420, 90)), components=[{"type": "Image", "color": "#000000B3"}]),
        text("price", "", anchor=(0.5, 0), offset=(0, 300), size=(420, 90), font=56, color=GOLD),
        button("buyButton", "Buy", [call(g + "Buy")], anchor=(0.5, 0), offset=(0, 170), size=(380, 110),
               color=GREEN, label_color=WHITE, active=False),
        button("selectButton", select_words, [call(g + "SelectVehicle")], anchor=(0.5, 0), offset=(0, 170),
               size=(380, 110), color=GOLD, active=False),
    ]


PODIUM_TOP = 0.35  # metres: the turning disc's top, where the show bus stands


def garage():
    g = "Vehicalselection."
    s = "PlayerSwitchControllerNew."
    stands = [node(f"players{i}", active=False, position=(12, 0, 0),
                   children=[bus(f"Vehicle{i}", colour, position=(0, 1.4 + PODIUM_TOP, 0))])
              for i, (colour, _) in enumerate(BUSES)]
    ctrl = {
        "type": "Vehicalselection",
        "Vehicle": [f"players{i}/Vehicle{i}" for i in range(len(BUSES))],
        "VehiclePrice": [price for _, price in BUSES],
        "VehicleName": BUS_NAMES, "VehicleTopSpeed": [BUS_TOP_SPEED] * len(BUSES), "details": "details",
        "Panel": ["Panel0", "Panel1"], "price": "price", "totalCoins": "totalCoins", "buyButton": "buyButton",
        "selectButton": "selectButton", "trailbtn": "trailbtn", "rewardpanel": "rewardpanel",
        "rewardcoins": "rewardcoins", "golads": "golads", "internetpaenl": "internetpaenl",
        "directionlight": "directionlight", "playerswitchcontrollerscript": "playerswitchcontrollerscript",
        "mainsound": "mainsound",
    }
    showcase = {
        "type": "PlayerSwitchControllerNew",
        "players": [f"players{i}" for i in range(len(BUSES))],
        "Leftbtn": "Leftbtn", "Rightbtn": "Rightbtn", "p1": "p1", "p2": "p2", "p3": "p3",
        "cameratarget": "cameratarget", "moveSpeed": 5, "cameraDrag": "cameraDrag", "doorsound": "doorsound",
        "cameraOriginalTransform": "cameraOriginalTransform",
    }
    return scene([
        node("cameraDrag", position=(0, 5, -16), rotation=(12, 0, 0),
             components=[{"type": "Camera"}, {"type": "CameraDragController1"}]),
        node("cameraOriginalTransform", position=(0, 5, -16), rotation=(12, 0, 0)),
        node("directionlight", rotation=(50, -30, 0), components=[{"type": "Light"}]),
        node("Backdrop", position=(0, 8, 20), shape=box((80, 30, 1), "#1B2631")),
        node("Showroom", position=(0, -0.05, 0), shape=box((50, 0.1, 30), "#566573"), children=[
            # The podium: a dark plinth under the turning disc the bus stands on.
            node("Podium", position=(0, 0.05 + PODIUM_TOP / 2 - 0.04, 0),
                 shape={"kind": "cylinder", "size": [15, PODIUM_TOP - 0.08, 15], "color": "#2C3E50"}),
            node("Turntable", position=(0, 0.05 + PODIUM_TOP - 0.04, 0),
                 shape={"kind": "cylinder", "size": [14, 0.08, 14], "color": "#D5DBDB"})]),
        node("p1", position=(12, 0, 0)),
        node("p2", position=(0, 0, 0)),
        node("p3", position=(-12, 0, 0)),
        node("cameratarget", position=(0, 1.4, 0)),
        *stands,
        node("Controller", components=[ctrl]),
        node("playerswitchcontrollerscript", active=False, components=[showcase]),
        sound("mainsound", "menu melody", loop=True),
        sound("doorsound", "door hiss"),
        canvas(
            text("GarageTitle", "Garage", anchor=(0.5, 1), offset=(0, TITLE_Y), size=(900, 110), font=72, color=GOLD),
            *balance_box("totalCoins"),
            back_button(op=g + "Back"),
            button("Leftbtn", "<", [call(g + "Left"), call(s + "OnLeftButton", "playerswitchcontrollerscript")],
                   anchor=(0, 0.5), offset=(120, 0), size=(140, 180), font=80, interactable=False),
            button("Rightbtn", ">", [call(g + "Right"), call(s + "OnRightButton", "playerswitchcontrollerscript")],
                   anchor=(1, 0.5), offset=(-120, 0), size=(140, 180), font=80, interactable=False),
            *showroom_plate(),
            *garage_controls("Vehicalselection", "Select"),
            button("trailbtn", "Try once (ad)", [call(g + "trailbtnfun")], anchor=(0.5, 0), offset=(440, 170),
                   size=(380, 110), color="#8E44AD", label_color=WHITE, active=False),
            button("CareerButton", "Career", [call(g + "CarrierMode")], anchor=(1, 1), offset=(-200, -270),
                   size=(300, 90), color=BLUE, label_color=WHITE),
            button("FreeCoinsButton", "Free 250 Coins", [call(g + "freecoins", arg=250)], anchor=(0, 0),
                   offset=(230, 300), size=(380, 90), color=GREEN, font=30, label_color=WHITE),
            button("DoubleCoinsButton", "100 Coins (ad)", [call(g + "coinsdouble")], anchor=(0, 0),
                   offset=(230, 190), size=(380, 90), color=GREEN, font=30, label_color=WHITE),
            button("BonusCoinsButton", "Bonus 1000 Coins", [call(g + "coinsdoublegarage")], anchor=(0, 0),
                   offset=(230, 80), size=(380, 90), color=GREEN, font=30, label_color=WHITE),
            *garage_panels("Vehicalselection"),
            panel("golads", size=(900, 260), children=[
                text("goladsText", "Preparing your reward...", size=(860, 200), font=44)]),
            panel("rewardpanel", size=(1000, 300), children=[
                text("rewardcoins", "<color=#3AFF00>Congrats!</color> You earn 100 coins", size=(960, 240),
                     font=48)]),
            notice("internetpaenl", "No internet connection"),
        ),
    ])


def garage_offroad():
    g = "Vehicalselectionoffroad."
    models = [bus(f"Vehicle{i}", colour, position=(0, 1.4, 0), active=False)
              for i, (colour, _) in enumerate(OFFROAD_VEHICLES)]
    ctrl = {
        "type": "Vehicalselectionoffroad",
        "Vehicle": [f"Vehicle{i}" for i in range(len(OFFROAD_VEHICLES))],
        "VehiclePrice": [price for _, price in OFFROAD_VEHICLES],
        "VehicleName": OFFROAD_NAMES, "VehicleTopSpeed": [OFFROAD_TOP_SPEED] * len(OFFROAD_VEHICLES),
        "details": "details",
        "Panel": ["Panel0", "Panel1"], "price": "price", "totalCoins": "totalCoins", "buyButton": "buyButton",
        "selectButton": "selectButton", "addpanel": "addpanel",
    }
    return scene(stage() + models + [
        node("Controller", components=[ctrl]),
        canvas(
            text("GarageTitle", "Offroad Garage", anchor=(0.5, 1), offset=(0, TITLE_Y), size=(900, 110), font=72,
                 color=GOLD),
            *balance_box("totalCoins"),
            back_button(op=g + "Back"),
            button("LeftButton", "<", [call(g + "Left")], anchor=(0, 0.5), offset=(120, 0), size=(140, 180),
                   font=80),
            button("RightButton", ">", [call(g + "Right")], anchor=(1, 0.5), offset=(-120, 0), size=(140, 180),
                   font=80),
            *showroom_plate(),
            *garage_controls("Vehicalselectionoffroad", "Drive"),
            button("BonusCoinsButton", "Bonus 1000 Coins", [call(g + "coinsdoublegarage")], anchor=(0, 0),
                   offset=(230, 80), size=(380, 90), color=GREEN, font=30, label_color=WHITE),
            *garage_panels("Vehicalselectionoffroad"),
            cover("addpanel", "Loading..."),
        ),
    ])


# ---------------------------------------------------------------- output

LAYOUTS = {
    "Splash.json": splash,
    "Intro.json": intro,
    "DailyReward.json": daily_reward,
    "MainMenu.json": main_menu,
    "Profile.json": profile,
    "Garage.json": garage,
    "GarageOffroad.json": garage_offroad,
    "Mode.json": mode,
    "WeatherScreen.json": weather_screen,
    "Level.json": lambda: level_screen("Level"),
    "LevelDay.json": lambda: level_screen("LevelDay"),
    "LevelParking.json": lambda: level_screen("LevelParking"),
    "LevelRace.json": lambda: level_screen("LevelRace"),
    "LevelClassic.json": lambda: level_screen("LevelClassic"),
    "LevelClassicCity.json": lambda: level_screen("LevelClassicCity"),
    "LevelOffroadMode.json": lambda: level_screen("LevelOffroadMode"),
}


def main():
    return write_scenes(LAYOUTS)


if __name__ == "__main__":
    sys.exit(main())
