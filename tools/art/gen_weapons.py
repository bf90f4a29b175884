#!/usr/bin/env python3
"""Writes the hero's 85 weapon models, assets/art/world/weapon_00.svg .. weapon_84.svg.

One model per 20 weapon levels, following the weapon table's names: a wooden stick and a
club, then knives, swords, spears, axes, hammers, and at the top glowing legendary blades.
Every step reads as an upgrade: the weapons grow longer, the materials climb from wood,
stone and rust through bronze, iron, steel and silver to mithril, runes and crystal, then
elemental and dragon weapons, and the hilts gain guards, gems, wings and gold; from the
crystal weapons on a glow surrounds the head, stronger with every tier, with sparkles on
the legendary ones.

Frame of every file (so the renderer can treat them alike): 340 x 340 picture pixels at
the 1080-wide scale, the grip (where the hero's fist closes) at picture pixel (80, 260),
which is also the file's data-anchor; the weapon points up and to the right at 45 degrees.
Comments in each file give the grip and the two trail points (trail1 at the tip, trail2
near the guard) relative to the grip, in picture pixels (y down); the root element carries
them too, as data-trail="x1 y1 x2 y2", for the renderer that sweeps the swing trail.

Run:  python3 tools/art/gen_weapons.py            (writes into assets/art/world)
      python3 tools/art/gen_weapons.py OUTDIR
      python3 tools/art/gen_weapons.py --icons [OUTDIR]   (100 x 100 list icons
                                  GUI_icon_weapon001..085, into assets/art/ui by default)
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svgkit import OUTLINE, Svg, art_root, dark, fmt, light, rot  # noqa: E402

SW = 5.5          # outline of a weapon: a touch thinner than a body's, weapons are slim
ANGLE = 45        # the weapon's axis, degrees clockwise from straight up
FRAME = (-80, -260, 340, 340)  # minx, miny, width, height: grip at picture pixel (80, 260)

# Materials: blade (or head) colour, plus how it behaves.
MAT = {
    "wood": "#B07443", "oak": "#8C5A33", "stone": "#9A9590", "rust": "#A9785A",
    "copper": "#D9824A", "bronze": "#C99A45", "iron": "#9DA7B2", "steel": "#C6D0DA",
    "silver": "#E4EAF2", "moon": "#D8E2FF", "elven": "#CDEFD8", "dwarf": "#A9B0B8",
    "mithril": "#BFE9F7", "rune": "#6E7FA0", "crystal": "#8FEFFF", "flame": "#FF8A3D",
    "blaze": "#F26A2E", "frost": "#BDEBFF", "glacier": "#9ED8F2", "thunder": "#FFD84A",
    "storm": "#9DB4FF", "wind": "#A9F0D2", "earth": "#9B7B4C", "venom": "#8EDB4A",
    "shadow": "#7B62B0", "night": "#4C4480", "holy": "#FFF4D2", "sun": "#FFC83D",
    "blood": "#CC2B40", "demon": "#8A2433", "hell": "#FF5A1F", "wyvern": "#62B584",
    "dragon": "#D9483B", "bone": "#F0E6CC", "slayer": "#B5BECC", "phoenix": "#FF9B3D",
    "griffin": "#E0B565", "titan": "#D1A24A", "giant": "#AEB6C0", "kraken": "#3FB6A8",
    "levia": "#3A9AD0", "golem": "#8D918A", "star": "#4557C4", "comet": "#86D8FF",
    "meteor": "#9A5432", "nebula": "#9A63DC", "moonlight": "#E2ECFF", "solar": "#FFB02E",
    "aurora": "#7FF0C0", "void": "#35234F", "chaos": "#8A2BB0", "oblivion": "#1E1A2C",
    "excal": "#EEF3FA", "gold": "#F5B82E", "gram": "#C9D6E6", "gungnir": "#E8E2D0",
    "kusanagi": "#DCEBF2", "masamune": "#E9EEF5", "laeva": "#FF6A3A", "ascalon": "#F2F4FF",
    "gaebolg": "#C4243A", "calad": "#7FD3FF", "brionac": "#FFE08A", "heaven": "#F6FBFF",
    "world": "#5E6B7E", "godslayer": "#FFF0B0", "eternity": "#B8F4FF", "blackfang": "#2E2A38",
    "infinity": "#C9A8FF", "hoard": "#FFD34D",
}

WOODS = ("#8C5A33", "#6E4526")      # handles: wood, dark wood
LEATHER = ("#7A4A2A", "#5A3520")
WRAP_BLUE = ("#3D5A99", "#2A3F70")
WRAP_RED = ("#B33A3A", "#7E2626")
WRAP_BLACK = ("#3A3340", "#24202A")
WRAP_PURPLE = ("#6B3FA0", "#482A70")

# (name, kind, material, options). Options: len (relative length), guard, grip, gem, glow,
# deco (runes, stars, flames, spots, ...). Index = weapon model index.
WEAPONS = [
    ("Wooden Stick", "stick", "wood", {}),
    ("Oak Club", "club", "oak", {}),
    ("Rusty Knife", "knife", "rust", {"deco": "spots"}),
    ("Stone Hammer", "hammer", "stone", {"grip": WOODS}),
    ("Copper Dagger", "dagger", "copper", {}),
    ("Bronze Sword", "sword", "bronze", {}),
    ("Hunting Spear", "spear", "iron", {"shaft": WOODS}),
    ("Iron Hatchet", "hatchet", "iron", {}),
    ("Iron Sword", "sword", "iron", {}),
    ("Soldier's Mace", "mace", "iron", {}),
    ("Steel Saber", "saber", "steel", {"guard": "#C99A45"}),
    ("Steel Broadsword", "broad", "steel", {}),
    ("Knight's Lance", "lance", "steel", {"guard": "#3D5A99", "grip": WRAP_BLUE}),
    ("Battle Axe", "axe", "steel", {}),
    ("War Hammer", "hammer", "steel", {"spike": True}),
    ("Silver Rapier", "rapier", "silver", {"guard": "#E4EAF2"}),
    ("Silver Halberd", "halberd", "silver", {}),
    ("Moon Scimitar", "scimitar", "moon", {"gem": "#8FB8FF"}),
    ("Elven Longsword", "sword", "elven", {"guard": "#7CCB8E", "grip": ("#4E8F5E", "#356B43"), "gem": "#7CE0A0"}),
    ("Elven Glaive", "glaive", "elven", {"guard": "#7CCB8E", "shaft": ("#9A7A4A", "#765A33")}),
    ("Dwarven Axe", "axe", "dwarf", {"guard": "#F5B82E", "gem": "#D9483B", "double": True}),
    ("Dwarven Maul", "maul", "dwarf", {"guard": "#F5B82E", "gem": "#D9483B"}),
    ("Mithril Blade", "sword", "mithril", {"gem": "#4FA3E0", "sheen": True}),
    ("Mithril Spear", "spear", "mithril", {"shaft": ("#C9D3DD", "#98A4B2"), "gem": "#4FA3E0", "sheen": True}),
    ("Rune Sword", "sword", "rune", {"deco": "runes", "gem": "#5FE3FF", "rune": "#7FF3FF"}),
    ("Rune Greataxe", "greataxe", "rune", {"deco": "runes", "gem": "#5FE3FF", "rune": "#7FF3FF"}),
    ("Crystal Edge", "sword", "crystal", {"glow": "#9FF5FF", "gem": "#C8FAFF", "facets": True}),
    ("Crystal Scythe", "scythe", "crystal", {"glow": "#9FF5FF", "facets": True}),
    ("Flame Sword", "flamesword", "flame", {"glow": "#FFB347", "deco": "flames", "gem": "#FF5A1F"}),
    ("Blaze Axe", "axe", "blaze", {"glow": "#FF8A3D", "deco": "flames", "double": True}),
    ("Frost Brand", "sword", "frost", {"glow": "#BDF0FF", "deco": "frost", "gem": "#4FA3E0"}),
    ("Glacier Spear", "spear", "glacier", {"glow": "#BDF0FF", "deco": "frost", "shaft": ("#D7EEF8", "#9CC6DA")}),
    ("Thunder Hammer", "hammer", "thunder", {"glow": "#FFE97A", "deco": "bolts", "gem": "#8E6BFF"}),
    ("Storm Blade", "stormsword", "storm", {"glow": "#B8C8FF", "deco": "bolts", "gem": "#FFE14A"}),
    ("Wind Cutter", "scimitar", "wind", {"glow": "#BFFFE4", "deco": "swirls", "gem": "#3FCF9A"}),
    ("Earthshaker", "maul", "earth", {"glow": "#C9E07A", "deco": "cracks", "gem": "#6DBE45"}),
    ("Venom Fang", "fang", "venom", {"glow": "#B4FF6A", "deco": "drips", "grip": WRAP_PURPLE}),
    ("Shadow Dagger", "bigdagger", "shadow", {"glow": "#A98BFF", "grip": WRAP_BLACK, "gem": "#C86BFF"}),
    ("Night Reaper", "scythe", "night", {"glow": "#8F7BFF", "grip": WRAP_BLACK, "deco": "stars"}),
    ("Holy Sword", "sword", "holy", {"glow": "#FFF3B0", "guard": "#F5B82E", "wings": True, "gem": "#4FA3E0"}),
    ("Paladin's Mace", "mace", "holy", {"glow": "#FFF3B0", "guard": "#F5B82E", "wings": True, "gem": "#4FA3E0"}),
    ("Sun Lance", "lance", "sun", {"glow": "#FFE27A", "guard": "#F5B82E", "deco": "rays", "gem": "#D9483B"}),
    ("Blood Katana", "katana", "blood", {"glow": "#FF6A7A", "grip": WRAP_BLACK, "guard": "#2E2A38"}),
    ("Demon Cleaver", "cleaver", "demon", {"glow": "#FF5A4A", "deco": "eye", "grip": WRAP_BLACK, "horns": True}),
    ("Hellfire Blade", "flamesword", "hell", {"glow": "#FF7A2E", "deco": "flames", "grip": WRAP_BLACK, "horns": True}),
    ("Wyvern Spear", "spear", "wyvern", {"glow": "#9CF0B8", "wings": True, "shaft": ("#5E7E5A", "#435C40")}),
    ("Dragon Fang", "fang", "bone", {"glow": "#FF9A6A", "grip": WRAP_RED, "gem": "#D9483B"}),
    ("Dragonbone Axe", "greataxe", "bone", {"glow": "#FFB08A", "grip": WRAP_RED, "gem": "#D9483B"}),
    ("Dragon Slayer", "broad", "slayer", {"glow": "#FF8A6A", "len": 1.12, "width": 1.25, "gem": "#D9483B", "wings": True}),
    ("Phoenix Blade", "sword", "phoenix", {"glow": "#FFC46A", "deco": "flames", "wings": True, "gem": "#FF5A1F", "guard": "#F5B82E"}),
    ("Griffin Talon", "talon", "griffin", {"glow": "#FFE3A0", "guard": "#F5B82E", "gem": "#4FA3E0"}),
    ("Titan Hammer", "maul", "titan", {"glow": "#FFE08A", "guard": "#F5B82E", "gem": "#4FA3E0", "width": 1.15}),
    ("Giant's Sword", "broad", "giant", {"glow": "#DDE8FF", "len": 1.15, "width": 1.35, "gem": "#6DBE45"}),
    ("Kraken Trident", "trident", "kraken", {"glow": "#8FF5E0", "guard": "#F5B82E", "gem": "#9A63DC", "deco": "bubbles"}),
    ("Leviathan Blade", "scimitar", "levia", {"glow": "#8FD8FF", "deco": "scales", "gem": "#3FB6A8", "guard": "#F5B82E"}),
    ("Golem Breaker", "hammer", "golem", {"glow": "#BFFF9A", "deco": "cracks", "width": 1.3, "gem": "#6DBE45"}),
    ("Star Sword", "sword", "star", {"glow": "#9FB0FF", "deco": "stars", "guard": "#F5B82E", "gem": "#FFD966"}),
    ("Comet Lance", "lance", "comet", {"glow": "#BFF0FF", "deco": "trail", "guard": "#F5B82E", "gem": "#FFFFFF"}),
    ("Meteor Hammer", "meteor", "meteor", {"glow": "#FF9A4A", "deco": "cracks"}),
    ("Nebula Edge", "sword", "nebula", {"glow": "#E29BFF", "deco": "stars", "guard": "#F5B82E", "gem": "#FF8AD8"}),
    ("Moonlight Sword", "sword", "moonlight", {"glow": "#DDE8FF", "deco": "moon", "guard": "#E4EAF2", "gem": "#8FB8FF", "wings": True}),
    ("Solar Flare", "flamesword", "solar", {"glow": "#FFE27A", "deco": "rays", "guard": "#F5B82E", "gem": "#D9483B", "wings": True}),
    ("Aurora Blade", "sword", "aurora", {"glow": "#B8FFE0", "deco": "aurora", "guard": "#E4EAF2", "gem": "#FF8AD8", "wings": True}),
    ("Void Reaver", "scythe", "void", {"glow": "#B07BFF", "deco": "stars", "grip": WRAP_PURPLE}),
    ("Chaos Blade", "stormsword", "chaos", {"glow": "#FF6AE0", "deco": "bolts", "horns": True, "gem": "#FF3A3A"}),
    ("Oblivion Edge", "broad", "oblivion", {"glow": "#C9B8FF", "deco": "stars", "len": 1.1, "width": 1.2, "horns": True, "gem": "#FFFFFF"}),
    ("Excalibur", "sword", "excal", {"legend": True, "gem": "#4FA3E0", "wings": True}),
    ("Durandal", "sword", "silver", {"legend": True, "gem": "#D9483B", "width": 1.15}),
    ("Gram", "broad", "gram", {"legend": True, "gem": "#6DBE45", "deco": "runes", "rune": "#FFD966"}),
    ("Mjolnir", "hammer", "steel", {"legend": True, "gem": "#4FA3E0", "deco": "bolts", "width": 1.25}),
    ("Gungnir", "spear", "gungnir", {"legend": True, "gem": "#D9483B", "deco": "runes", "rune": "#FFD966"}),
    ("Kusanagi", "katana", "kusanagi", {"legend": True, "gem": "#6DBE45", "deco": "swirls"}),
    ("Masamune", "katana", "masamune", {"legend": True, "gem": "#4FA3E0", "len": 1.12}),
    ("Laevateinn", "flamesword", "laeva", {"legend": True, "deco": "flames", "gem": "#FF3A3A", "wings": True}),
    ("Ascalon", "sword", "ascalon", {"legend": True, "gem": "#D9483B", "deco": "cross", "wings": True}),
    ("Gae Bolg", "barbspear", "gaebolg", {"legend": True, "gem": "#FF3A3A"}),
    ("Caladbolg", "broad", "calad", {"legend": True, "gem": "#FFFFFF", "deco": "bolts", "width": 1.2}),
    ("Brionac", "lance", "brionac", {"legend": True, "gem": "#FF5A1F", "deco": "rays"}),
    ("Heaven Splitter", "broad", "heaven", {"legend": True, "gem": "#4FA3E0", "wings": True, "len": 1.15, "width": 1.3}),
    ("World Cleaver", "cleaver", "world", {"legend": True, "gem": "#6DBE45", "deco": "stars", "width": 1.15}),
    ("Godslayer", "broad", "godslayer", {"legend": True, "gem": "#D9483B", "wings": True, "rays": True, "len": 1.15, "width": 1.3}),
    ("Eternity Blade", "sword", "eternity", {"legend": True, "gem": "#9A63DC", "wings": True, "deco": "stars", "rays": True}),
    ("Black Dragonfang", "fang", "blackfang", {"legend": True, "gem": "#FF3A3A", "horns": True, "rays": True, "glow": "#B07BFF"}),
    ("Infinity Edge", "sword", "infinity", {"legend": True, "gem": "#FF8AD8", "deco": "aurora", "wings": True, "rays": True, "len": 1.1}),
    ("Hoardspire Blade", "sword", "hoard", {"legend": True, "gem": "#D9483B", "deco": "coins", "wings": True, "rays": True,
                                            "len": 1.15, "width": 1.25, "glow": "#FFE27A"}),
]


class Weapon:
    """Draws one weapon into an Svg in its own frame: grip at (0, 0), head toward -y."""

    def __init__(self, svg, index, name, kind, material, opts):
        self.s = svg
        self.i = index
        self.name = name
        self.kind = kind
        self.opts = opts
        self.base = MAT[material]
        self.legend = opts.get("legend", False)
        self.t = index / 84.0
        # Length grows with the tier; legendary gold trims the hilt.
        self.scale = (0.78 + 0.42 * self.t) * opts.get("len", 1.0)
        self.wscale = (0.9 + 0.25 * self.t) * opts.get("width", 1.0)
        gold = "#F5B82E"
        default_guard = "#8C5A33" if index < 5 else ("#C99A45" if index < 22 else "#B7C2CE")
        if index >= 40:
            default_guard = gold
        self.guard = gold if self.legend else opts.get("guard", default_guard)
        self.grip = opts.get("grip", LEATHER if index >= 2 else WOODS)
        if self.legend and "grip" not in opts:
            self.grip = WRAP_BLUE if index % 2 == 0 else WRAP_RED
        self.shaft_colours = opts.get("shaft", WOODS)
        self.gem = opts.get("gem")
        self.glow = opts.get("glow")
        if self.legend and not self.glow:
            self.glow = light(self.base, 0.4)
        self.tip = (0.0, -150.0)   # where the trail ends, set by the head drawer
        self.mid = (0.0, -40.0)    # where the trail starts

    # -- tones ------------------------------------------------------------------------
    def blade_fill(self, split=0.5):
        """Blade with a ridge: lit left half, shaded right half."""
        b = self.base
        return self.s.linear([(0, light(b, 0.25)), (split - 0.01, b), (split + 0.01, dark(b, 0.2)),
                              (1, dark(b, 0.32))], 0, 0, 100, 0)

    def solid(self, c=None, direction="br", split=0.6):
        c = c or self.base
        return self.s.tone(c, dark(c, 0.25), split=split, soft=0.06, direction=direction)

    # -- aura -------------------------------------------------------------------------
    def aura(self, cx, cy, r):
        if not self.glow:
            return
        strength = 0.38 + 0.4 * min(1.0, (self.i - 26) / 50.0)
        if self.legend:
            strength = 0.7 + 0.25 * (self.i - 66) / 18.0
        if self.opts.get("rays"):
            self.rays(cx, cy, r * 0.85)
        self.s.ellipse(cx, cy, r * 0.62, r, fill=self.s.glow(self.glow, min(0.95, strength)), stroke=None)

    def rays(self, cx, cy, r):
        for k in range(8):
            a = math.radians(k * 45 + 22.5)
            reach = r if k % 2 == 0 else r * 0.7
            x1, y1 = cx + math.sin(a) * r * 0.3, cy - math.cos(a) * r * 0.3
            x2, y2 = cx + math.sin(a) * reach, cy - math.cos(a) * reach
            self.s.line([(x1, y1), (x2, y2)], stroke=light(self.glow, 0.5), sw=7 if k % 2 == 0 else 4, opacity=0.5)

    # -- hilt pieces ------------------------------------------------------------------
    def handle(self, back=40, front=14, w=16, colours=None, wrap=True):
        c1, c2 = colours or self.grip
        s = self.s
        s.rect(-w / 2, -front, w, front + back, rx=w / 2.6, fill=s.tone(c1, c2, split=0.55, direction="r"), sw=SW)
        if wrap:
            y = -front + 7
            while y < back - 6:
                s.line([(-w / 2 + 2, y + 4), (w / 2 - 2, y - 2)], stroke=dark(c2, 0.3), sw=2.5)
                y += 9

    def pommel(self, y, r=10, colour=None):
        c = colour or self.guard
        self.s.circle(0, y, r, fill=self.solid(c), sw=SW)
        self.s.circle(-r * 0.3, y - r * 0.3, r * 0.3, fill=light(c, 0.6), stroke=None)
        if self.legend or (self.gem and self.i >= 40):
            self.s.circle(0, y, r * 0.45, fill=self.gem or "#D9483B", stroke=OUTLINE, sw=2.5)

    def crossguard(self, y, half=34, h=12):
        s = self.s
        c = self.guard
        tier_wings = self.opts.get("wings") or self.legend
        if tier_wings:
            # Swept wings: a feathered guard that turns up at the ends.
            d = ("M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s "
                 "C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z") % tuple(fmt(float(v)) for v in (
                     -half * 0.3, y + h / 2,
                     -half * 0.8, y + h, -half * 1.2, y, -half * 1.35, y - h * 2.2,
                     -half * 0.95, y - h * 1.1,
                     -half * 0.75, y - h * 0.4, -half * 0.4, y - h * 0.5, -half * 0.15, y - h / 2,
                     half * 0.4, y - h * 0.5, half * 0.75, y - h * 0.4, half * 0.95, y - h * 1.1,
                     half * 1.35, y - h * 2.2,
                     half * 1.2, y, half * 0.8, y + h, half * 0.3, y + h / 2))
            s.path(d, fill=self.solid(c, "b", 0.55), sw=SW)
            for side in (-1, 1):
                s.line([(side * half * 0.55, y - h * 0.2), (side * half * 1.05, y - h * 1.3)],
                       stroke=dark(c, 0.35), sw=2.5)
        elif self.i >= 5:
            s.rect(-half, y - h / 2, 2 * half, h, rx=h / 2, fill=self.solid(c, "b", 0.55), sw=SW)
            if self.i >= 13:
                for side in (-1, 1):
                    s.circle(side * half, y, h * 0.62, fill=self.solid(c), sw=SW * 0.8)
        else:
            s.rect(-half * 0.6, y - h / 2, 1.2 * half, h, rx=h / 2, fill=self.solid(c, "b", 0.55), sw=SW)
        if self.opts.get("horns"):
            for side in (-1, 1):
                d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(fmt(float(v)) for v in (
                    side * half * 0.5, y - h * 0.3, side * half * 1.1, y - h * 0.6, side * half * 1.05, y - h * 3.0,
                    side * half * 0.8, y - h * 1.2, side * half * 0.3, y - h * 0.6))
                s.path(d, fill=self.solid("#3A3340"), sw=SW * 0.8)
        if self.gem and self.i >= 17:
            r = h * (0.55 if self.i < 40 else 0.75) * (1.2 if self.legend else 1.0)
            self.gemstone(0, y, r)

    def gemstone(self, x, y, r):
        s = self.s
        g = self.gem
        s.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(fmt(float(v)) for v in (
            x, y - r * 1.25, x + r, y, x, y + r * 1.25, x - r, y)), fill=s.tone(light(g, 0.2), dark(g, 0.3), 0.5, 0.02, "r"),
               sw=3)
        s.circle(x - r * 0.25, y - r * 0.4, r * 0.28, fill="#FFFFFF", stroke=None, opacity=0.85)

    # -- blade pieces -----------------------------------------------------------------
    def straight_blade(self, y0, length, width, point=1.2, fuller=True):
        s = self.s
        w = width / 2
        tip_y = y0 - length
        body_end = tip_y + width * point
        d = "M%s,%s L%s,%s L0,%s L%s,%s L%s,%s Z" % tuple(fmt(float(v)) for v in (
            -w, y0, -w, body_end, tip_y, w, body_end, w, y0))
        s.path(d, fill=self.blade_fill(), sw=SW)
        if fuller and length > 70:
            s.line([(0, y0 - 8), (0, body_end + 4)], stroke=dark(self.base, 0.35), sw=3, opacity=0.6)
        # Bright edge on the lit side.
        s.line([(-w + 3.5, y0 - 4), (-w + 3.5, body_end), (-1.5, tip_y + 7)], stroke=light(self.base, 0.7), sw=2.6,
               opacity=0.9)
        self.tip = (0.0, tip_y)
        self.mid = (0.0, y0 - length * 0.35)
        return tip_y

    def decorate_blade(self, y0, y1, w):
        """Material marks along a blade from y0 (guard) to y1 (near the tip)."""
        s = self.s
        deco = self.opts.get("deco")
        span = y0 - y1
        if deco == "spots":
            for k, (fx, fy, r) in enumerate(((-0.2, 0.3, 4), (0.25, 0.55, 3), (-0.1, 0.75, 3.5), (0.3, 0.2, 2.5))):
                s.circle(fx * w, y0 - span * fy, r, fill="#7A4A2A", stroke=None, opacity=0.75)
        elif deco == "runes":
            col = self.opts.get("rune", "#7FF3FF")
            n = 4
            for k in range(n):
                y = y0 - span * (0.18 + 0.2 * k)
                x = -w * 0.18
                shapes = ["M%s,%s l6,-6 l6,6" % (fmt(x - 3), fmt(y + 3)), "M%s,%s l0,-12 l6,4" % (fmt(x), fmt(y + 6)),
                          "M%s,%s l8,0 m-4,-6 l0,12" % (fmt(x - 2), fmt(y)), "M%s,%s l6,-10 l6,10 z" % (fmt(x - 3), fmt(y + 5))]
                s.path(shapes[k % 4], fill=None, stroke=col, sw=2.6)
        elif deco == "stars":
            for k, (fx, fy, r) in enumerate(((-0.15, 0.25, 6), (0.18, 0.45, 4), (-0.1, 0.65, 5), (0.12, 0.82, 3.5))):
                s.sparkle(fx * w, y0 - span * fy, r, "#FFFFFF", 0.95)
        elif deco == "frost":
            for fy in (0.3, 0.6):
                y = y0 - span * fy
                for a in (0, 60, 120):
                    dx, dy = rot(0, 7, a)
                    s.line([(-dx, y - dy), (dx, y + dy)], stroke="#FFFFFF", sw=2.2, opacity=0.95)
        elif deco == "bolts":
            y = y0 - span * 0.2
            s.line([(-w * 0.2, y), (w * 0.2, y - span * 0.15), (-w * 0.15, y - span * 0.27), (w * 0.2, y - span * 0.45)],
                   stroke="#FFF6A0", sw=3.2, opacity=0.95)
        elif deco == "flames":
            for fy, side in ((0.25, -1), (0.5, 1), (0.72, -1)):
                y = y0 - span * fy
                d = "M%s,%s q%s,-8 0,-18 q%s,8 0,18 z" % (fmt(side * w * 0.1), fmt(y), fmt(side * 7), fmt(-side * 2))
                s.path(d, fill="#FFE27A", stroke=None, opacity=0.95)
        elif deco == "swirls":
            for fy in (0.3, 0.62):
                y = y0 - span * fy
                s.path("M%s,%s a6,6 0 1 1 8,-4" % (fmt(-w * 0.2), fmt(y)), fill=None, stroke="#FFFFFF", sw=2.4,
                       opacity=0.9)
        elif deco == "cracks":
            y = y0 - span * 0.25
            s.line([(-w * 0.3, y), (0, y - 10), (-w * 0.1, y - 20), (w * 0.25, y - 32)], stroke=light(self.glow or "#FFE27A", 0.3),
                   sw=3, opacity=0.95)
        elif deco == "moon":
            y = y0 - span * 0.4
            s.path("M%s,%s a8,8 0 1 0 8,10 a6,6 0 1 1 -8,-10 z" % (fmt(-2), fmt(y - 6)), fill="#FFFFFF", stroke=None,
                   opacity=0.95)
        elif deco == "aurora":
            for k, c in enumerate(("#7FF0C0", "#FF8AD8", "#8FB8FF")):
                y = y0 - span * (0.25 + 0.2 * k)
                s.path("M%s,%s q%s,-6 %s,-2" % (fmt(-w * 0.35), fmt(y), fmt(w * 0.35), fmt(w * 0.7)), fill=None,
                       stroke=c, sw=3.4, opacity=0.9)
        elif deco == "scales":
            for k in range(4):
                y = y0 - span * (0.18 + 0.17 * k)
                s.path("M%s,%s a6,6 0 0 0 12,0" % (fmt(-6), fmt(y)), fill=None, stroke=dark(self.base, 0.35), sw=2.4)
        elif deco == "cross":
            y = y0 - span * 0.3
            s.line([(0, y + 9), (0, y - 13)], stroke="#D9483B", sw=4)
            s.line([(-6, y - 4), (6, y - 4)], stroke="#D9483B", sw=4)
        elif deco == "coins":
            for fy in (0.25, 0.5, 0.72):
                y = y0 - span * fy
                s.circle(0, y, 6, fill="#FFE27A", stroke="#B7791F", sw=2)
        elif deco == "drips":
            for fx, fy in ((0.25, 0.35), (-0.1, 0.6)):
                x, y = fx * w, y0 - span * fy
                s.path("M%s,%s q4,6 0,10 q-4,-4 0,-10 z" % (fmt(x), fmt(y)), fill="#D6FF8A", stroke=None, opacity=0.95)
        elif deco == "rays":
            y = y0 - span * 0.45
            s.circle(0, y, 6, fill="#FFF6C8", stroke=None)
            for a in range(0, 360, 45):
                dx, dy = rot(0, 11, a)
                s.line([(dx * 0.7, y + dy * 0.7), (dx, y + dy)], stroke="#FFF6C8", sw=2.4)
        elif deco == "trail":
            for k, r in enumerate((7, 5, 3.5)):
                s.circle(-w * 0.05, y0 - span * (0.75 - 0.18 * k), r, fill="#FFFFFF", stroke=None, opacity=0.9 - 0.2 * k)
        elif deco == "bubbles":
            for fx, fy, r in ((0.2, 0.3, 4), (-0.1, 0.45, 3), (0.15, 0.6, 2.5)):
                s.circle(fx * 20, y0 - span * fy, r, fill="none", stroke="#FFFFFF", sw=2)
        elif deco == "eye":
            y = y0 - span * 0.4
            s.ellipse(0, y, 9, 6, fill="#FFE27A", sw=2.5)
            s.ellipse(0, y, 2.5, 5, fill=OUTLINE, stroke=None)
        if self.opts.get("facets"):
            for fy in (0.2, 0.45, 0.7):
                y = y0 - span * fy
                s.line([(-w * 0.9, y + 6), (0, y - 8), (w * 0.9, y + 6)], stroke="#FFFFFF", sw=2.2, opacity=0.7)
        if self.opts.get("sheen") or self.i >= 22:
            s.line([(-w * 0.45, y0 - span * 0.15), (-w * 0.45, y0 - span * 0.55)], stroke="#FFFFFF", sw=3, opacity=0.55)

    def shaft(self, back, top, w=13):
        c1, c2 = self.shaft_colours
        s = self.s
        s.rect(-w / 2, top, w, back - top, rx=w / 2, fill=s.tone(c1, c2, 0.55, 0.03, "r"), sw=SW)
        # A leather grip where the fist closes.
        g1, g2 = self.grip
        s.rect(-w / 2 - 1.5, -16, w + 3, 34, rx=5, fill=s.tone(g1, g2, 0.55, 0.03, "r"), sw=SW * 0.8)
        for y in (-8, 1, 10):
            s.line([(-w / 2, y + 3), (w / 2, y - 2)], stroke=dark(g2, 0.3), sw=2.2)

    def band(self, y, w, colour=None):
        c = colour or self.guard
        self.s.rect(-w / 2, y - 5, w, 10, rx=4, fill=self.solid(c, "r", 0.55), sw=SW * 0.8)

    # -- kinds ------------------------------------------------------------------------
    def draw(self):
        k = self.kind
        getattr(self, "k_" + k)()

    def k_stick(self):
        s = self.s
        L = 165 * self.scale
        d = ("M-7,34 C-9,10 -4,-30 -8,-70 C-11,-100 -4,-130 -5,%s Q1,%s 6,%s C7,-130 3,-100 6,-70 "
             "C9,-30 8,10 8,34 Q1,40 -7,34 Z") % (fmt(-L), fmt(-L - 8), fmt(-L))
        s.path(d, fill=s.tone(MAT["wood"], dark(MAT["wood"], 0.28), 0.55, 0.04, "r"), sw=SW)
        # A twig with a leaf and two knots: the humble start.
        s.path("M3,-92 Q16,-104 22,-118", fill=None, stroke=OUTLINE, sw=SW + 3)
        s.path("M3,-92 Q16,-104 22,-118", fill=None, stroke=MAT["wood"], sw=3)
        s.path("M22,-118 Q38,-124 40,-140 Q22,-138 22,-118 Z", fill=s.tone("#8ACF5A", "#5AA23A", 0.5, 0.03, "r"), sw=4)
        s.ellipse(-1, -48, 3.5, 5, fill=dark(MAT["wood"], 0.4), stroke=None)
        s.ellipse(1, -128, 3, 4.5, fill=dark(MAT["wood"], 0.4), stroke=None)
        s.line([(-2, 10), (-3, -20)], stroke=light(MAT["wood"], 0.45), sw=2.6, opacity=0.8)
        self.tip, self.mid = (0.0, -L), (0.0, -L * 0.45)

    def k_club(self):
        s = self.s
        L = 165 * self.scale
        top = -L
        d = ("M-8,36 L-9,-20 C-12,-60 -26,-90 -24,%s C-23,%s -10,%s 2,%s C16,%s 26,%s 25,%s "
             "C24,-90 12,-60 9,-20 L8,36 Q0,42 -8,36 Z") % tuple(fmt(v) for v in (
                 top + 40, top + 10, top - 4, top - 4, top - 4, top + 10, top + 40))
        s.path(d, fill=s.tone(MAT["oak"], dark(MAT["oak"], 0.3), 0.55, 0.04, "r"), sw=SW)
        for x, y, r in ((-10, top + 30, 4.5), (9, top + 55, 4), (-4, top + 80, 3.5), (12, top + 18, 3)):
            s.circle(x, y, r, fill=dark(MAT["oak"], 0.4), stroke=None)
        s.line([(-14, top + 20), (-13, top + 70)], stroke=light(MAT["oak"], 0.4), sw=3, opacity=0.7)
        s.rect(-10, 4, 20, 26, rx=5, fill=s.tone(*LEATHER, split=0.55, direction="r"), sw=SW * 0.8)
        self.tip, self.mid = (0.0, top), (0.0, top * 0.5)

    def k_knife(self):
        s = self.s
        self.handle(back=34, front=10, w=17, colours=WOODS)
        s.circle(0, 4, 2.5, fill="#D8C6A0", stroke=None)
        s.circle(0, 22, 2.5, fill="#D8C6A0", stroke=None)
        L = 95 * self.scale
        y0 = -10
        d = "M-9,%s L-9,%s Q-6,%s 2,%s Q12,%s 11,%s L11,%s Z" % tuple(fmt(v) for v in (
            y0, y0 - L + 18, y0 - L + 4, y0 - L, y0 - L + 30, y0 - L * 0.5, y0))
        s.path(d, fill=self.blade_fill(0.45), sw=SW)
        self.decorate_blade(y0, y0 - L * 0.8, 18)
        s.rect(-13, y0 - 5, 26, 9, rx=4, fill=self.solid("#7E6A55", "b"), sw=SW * 0.8)
        self.tip, self.mid = (2.0, y0 - L), (0.0, y0 - L * 0.4)

    def k_dagger(self, big=False):
        s = self.s
        self.handle(back=34, front=10, w=16)
        self.pommel(40, 9)
        L = (110 if not big else 135) * self.scale
        W = (24 if not big else 32) * self.wscale
        y0 = -12
        self.aura(0, y0 - L * 0.55, L * 0.75)
        self.straight_blade(y0, L, W, point=1.6)
        self.decorate_blade(y0, y0 - L * 0.8, W / 2)
        self.crossguard(y0, half=24 if not big else 32, h=11)

    def k_bigdagger(self):
        self.k_dagger(big=True)

    def k_sword(self, width=27, length=165):
        s = self.s
        self.handle(back=38, front=12, w=16)
        self.pommel(44, 10 if self.i < 40 else 12)
        L = length * self.scale
        W = width * self.wscale
        y0 = -14
        self.aura(0, y0 - L * 0.55, L * 0.72)
        self.straight_blade(y0, L, W)
        self.decorate_blade(y0, y0 - L * 0.82, W / 2)
        self.crossguard(y0, half=30 + 10 * self.t, h=12 + 2 * self.t)
        del s

    def k_broad(self):
        self.k_sword(width=40, length=175)

    def k_flamesword(self):
        s = self.s
        self.handle(back=38, front=12, w=16)
        self.pommel(44, 11)
        L = 170 * self.scale
        W = 30 * self.wscale
        y0 = -14
        self.aura(0, y0 - L * 0.55, L * 0.8)
        # A wavy blade that licks like a flame.
        n = 5
        left, right = [], []
        for k in range(n + 1):
            f = k / n
            y = y0 - L * 0.82 * f
            wob = (1 if k % 2 else -1) * 4.5
            left.append((-W / 2 + wob, y))
            right.append((W / 2 + wob, y))
        d = "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in left)
        d += " Q%s,%s 3,%s" % (fmt(-W * 0.3), fmt(y0 - L * 0.92), fmt(y0 - L))
        d += " Q%s,%s %s,%s" % (fmt(W * 0.5), fmt(y0 - L * 0.9), fmt(right[-1][0]), fmt(right[-1][1]))
        d += " L" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in reversed(right)) + " Z"
        base = self.base
        s.path(d, fill=s.linear([(0, "#FFE9A0"), (0.45, light(base, 0.15)), (0.55, base), (1, dark(base, 0.3))], 0, 0, 100, 0),
               sw=SW)
        # Inner flame.
        s.path("M-4,%s Q-9,%s 2,%s Q6,%s 5,%s Q2,%s -4,%s Z" % tuple(fmt(v) for v in (
            y0 - 10, y0 - L * 0.45, y0 - L * 0.8, y0 - L * 0.5, y0 - 12, y0 - 6, y0 - 10)),
               fill="#FFE27A", stroke=None, opacity=0.9)
        self.decorate_blade(y0, y0 - L * 0.8, W / 2)
        self.crossguard(y0, half=32 + 8 * self.t, h=13)
        self.tip, self.mid = (3.0, y0 - L), (0.0, y0 - L * 0.35)

    def k_stormsword(self):
        s = self.s
        self.handle(back=38, front=12, w=16)
        self.pommel(44, 11)
        L = 172 * self.scale
        W = 30 * self.wscale
        y0 = -14
        self.aura(0, y0 - L * 0.55, L * 0.8)
        # Jagged, lightning-notched edges.
        pts_l, pts_r = [], []
        for k in range(7):
            f = k / 7
            y = y0 - L * 0.85 * f
            notch = 6 if k % 2 else 0
            pts_l.append((-W / 2 + notch, y))
            pts_r.append((W / 2 - (6 - notch), y))
        d = "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in pts_l)
        d += " L0,%s L" % fmt(y0 - L)
        d += " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in reversed(pts_r)) + " Z"
        s.path(d, fill=self.blade_fill(), sw=SW)
        self.decorate_blade(y0, y0 - L * 0.8, W / 2)
        self.crossguard(y0, half=32 + 8 * self.t, h=13)
        self.tip, self.mid = (0.0, y0 - L), (0.0, y0 - L * 0.35)

    def k_saber(self, curve=22, width=24, length=160):
        s = self.s
        self.handle(back=36, front=12, w=15)
        self.pommel(41, 8)
        L = length * self.scale
        W = width * self.wscale
        y0 = -14
        self.aura(curve * 0.4, y0 - L * 0.55, L * 0.72)
        c = curve * self.scale
        # Back edge on the left, curved cutting edge widening toward the tip on the right.
        d = ("M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z") % tuple(fmt(float(v)) for v in (
            -W / 2 + 2, y0,
            -W / 2 + 2, y0 - L * 0.45, c * 0.4, y0 - L * 0.85, c, y0 - L,
            c + W * 0.3, y0 - L * 0.8, W / 2 + c * 0.5, y0 - L * 0.45, W / 2 + c * 0.2, y0 - L * 0.25,
            W / 2, y0 - L * 0.12, W / 2, y0 - 4, W / 2 - 2, y0))
        s.path(d, fill=self.blade_fill(0.42), sw=SW)
        s.path("M%s,%s C%s,%s %s,%s %s,%s" % tuple(fmt(float(v)) for v in (
            -W / 2 + 6, y0 - 6, -W / 2 + 6, y0 - L * 0.45, c * 0.3, y0 - L * 0.8, c - 2, y0 - L + 12)),
               fill=None, stroke=light(self.base, 0.7), sw=2.6, opacity=0.9)
        self.decorate_blade(y0, y0 - L * 0.7, W / 2)
        # A knuckle guard bowing over the fist.
        s.path("M%s,%s Q%s,%s %s,%s" % tuple(fmt(float(v)) for v in (
            W / 2 + 10, y0 + 2, W / 2 + 26, y0 + 26, 6, 40)), fill=None, stroke=OUTLINE, sw=SW + 4)
        s.path("M%s,%s Q%s,%s %s,%s" % tuple(fmt(float(v)) for v in (
            W / 2 + 10, y0 + 2, W / 2 + 26, y0 + 26, 6, 40)), fill=None, stroke=self.guard, sw=4)
        self.crossguard(y0, half=24, h=11)
        self.tip, self.mid = (c, y0 - L), (c * 0.2, y0 - L * 0.35)

    def k_scimitar(self):
        self.k_saber(curve=42, width=30, length=160)

    def k_katana(self):
        s = self.s
        # Long wrapped grip with diamond pattern and a round guard.
        g1, g2 = self.grip
        s.rect(-8, -14, 16, 62, rx=5, fill=s.tone(g1, g2, 0.55, 0.03, "r"), sw=SW)
        for y in range(-8, 44, 10):
            s.path("M-7,%s L0,%s L7,%s L0,%s Z" % (fmt(y + 4), fmt(y), fmt(y + 4), fmt(y + 8)), fill=light(g1, 0.55),
                   stroke=None, opacity=0.85)
        s.rect(-9, 44, 18, 8, rx=3, fill=self.solid("#F5B82E"), sw=SW * 0.8)
        L = 185 * self.scale
        W = 19 * self.wscale
        y0 = -18
        c = 16 * self.scale
        self.aura(c * 0.4, y0 - L * 0.55, L * 0.72)
        d = ("M%s,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s %s,%s Z") % tuple(fmt(float(v)) for v in (
            -W / 2, y0,
            -W / 2, y0 - L * 0.5, c * 0.3, y0 - L * 0.88, c + 2, y0 - L,
            c + W * 0.6, y0 - L + 18,
            W / 2 + c * 0.5, y0 - L * 0.6, W / 2, y0 - L * 0.3, W / 2, y0))
        s.path(d, fill=self.blade_fill(0.55), sw=SW)
        # The temper line, wavy and pale.
        s.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s" % tuple(fmt(float(v)) for v in (
            W * 0.1, y0 - 8, W * 0.3, y0 - L * 0.3, W * 0.15 + c * 0.2, y0 - L * 0.5,
            c * 0.5, y0 - L * 0.75, c, y0 - L + 16)), fill=None, stroke="#FFFFFF", sw=2.6, opacity=0.8)
        self.decorate_blade(y0, y0 - L * 0.8, W / 2)
        s.ellipse(0, y0 + 2, 20, 7, fill=self.solid(self.guard if self.guard != "#B7C2CE" else "#3A3340"), sw=SW)
        if self.gem and self.legend:
            self.gemstone(0, y0 + 2, 5)
        s.rect(-10, y0 - 9, 20, 8, rx=2, fill=self.solid("#F5B82E"), sw=SW * 0.7)
        self.tip, self.mid = (c + 2, y0 - L), (0.0, y0 - L * 0.35)

    def k_rapier(self):
        s = self.s
        self.handle(back=34, front=12, w=14, colours=WRAP_BLUE)
        self.pommel(40, 9)
        L = 190 * self.scale
        y0 = -14
        s.path("M-5,%s L-3,%s L0,%s L3,%s L5,%s Z" % tuple(fmt(v) for v in (y0, y0 - L + 20, y0 - L, y0 - L + 20, y0)),
               fill=self.blade_fill(), sw=SW * 0.8)
        # Swept hilt: a cup and two rings.
        s.path("M-22,%s Q0,%s 22,%s" % (fmt(y0 + 2), fmt(y0 - 18), fmt(y0 + 2)), fill=self.solid(self.guard, "b"), sw=SW)
        s.path("M-20,%s Q-30,%s -4,%s" % (fmt(y0), fmt(y0 + 30), fmt(38)), fill=None, stroke=OUTLINE, sw=SW + 3.5)
        s.path("M-20,%s Q-30,%s -4,%s" % (fmt(y0), fmt(y0 + 30), fmt(38)), fill=None, stroke=self.guard, sw=3.5)
        s.path("M20,%s Q30,%s 4,%s" % (fmt(y0), fmt(y0 + 26), fmt(30)), fill=None, stroke=OUTLINE, sw=SW + 3.5)
        s.path("M20,%s Q30,%s 4,%s" % (fmt(y0), fmt(y0 + 26), fmt(30)), fill=None, stroke=self.guard, sw=3.5)
        s.circle(0, y0 - 4, 5, fill="#4FA3E0", sw=2.5)
        self.tip, self.mid = (0.0, y0 - L), (0.0, y0 - L * 0.35)

    def k_spear(self, barbed=False):
        s = self.s
        L = 230 * self.scale
        top = -L + 62
        self.shaft(back=62, top=top)
        self.aura(0, top - 34, 70 * self.wscale)
        W = 30 * self.wscale
        hl = 66 * self.wscale
        d = "M0,%s C%s,%s %s,%s %s,%s L%s,%s C%s,%s %s,%s 0,%s Z" % tuple(fmt(float(v)) for v in (
            top - hl, W * 0.2, top - hl * 0.7, W / 2 + 2, top - hl * 0.35, W / 2 - 2, top - 4, -W / 2 + 2, top - 4,
            -W / 2 - 2, top - hl * 0.35, -W * 0.2, top - hl * 0.7, top - hl))
        s.path(d, fill=self.blade_fill(), sw=SW)
        if barbed:
            for side in (-1, 1):
                for k in range(3):
                    y = top - 8 - k * 16
                    s.path("M%s,%s L%s,%s L%s,%s Z" % tuple(fmt(float(v)) for v in (
                        side * W * 0.35, y - 10, side * (W * 0.5 + 14), y + 6, side * W * 0.3, y)),
                           fill=self.solid(self.base), sw=SW * 0.7)
        s.line([(0, top - 6), (0, top - hl + 10)], stroke=dark(self.base, 0.35), sw=3, opacity=0.6)
        self.decorate_blade(top - 2, top - hl * 0.8, W / 2)
        if self.opts.get("wings"):
            for side in (-1, 1):
                s.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(fmt(float(v)) for v in (
                    side * 6, top + 4, side * 40, top - 6, side * 42, top - 40, side * 26, top - 12, side * 6, top - 2)),
                       fill=self.solid(self.guard if self.guard != "#B7C2CE" else "#62B584"), sw=SW * 0.8)
        self.band(top + 2, 22)
        if self.gem and self.i >= 17:
            self.gemstone(0, top + 2, 7)
        self.band(top + 22, 18)
        self.tip, self.mid = (0.0, top - hl), (0.0, top - hl * 0.2)

    def k_barbspear(self):
        self.k_spear(barbed=True)

    def k_lance(self):
        s = self.s
        L = 230 * self.scale
        y0 = -20
        self.aura(0, y0 - L * 0.5, L * 0.62)
        s.rect(-7, y0, 14, 62 - y0, rx=6, fill=s.tone(*self.grip, split=0.55, soft=0.03, direction="r"), sw=SW)
        W = 38 * self.wscale
        d = "M%s,%s L0,%s L%s,%s Z" % tuple(fmt(float(v)) for v in (-W / 2, y0, y0 - L, W / 2, y0))
        s.path(d, fill=self.blade_fill(), sw=SW)
        for k in range(3):
            f = 0.22 + 0.22 * k
            y = y0 - L * f
            hw = W / 2 * (1 - f)
            s.line([(-hw + 1, y), (hw - 1, y)], stroke=dark(self.base, 0.3), sw=2.6)
        self.decorate_blade(y0, y0 - L * 0.75, W / 4)
        # The vamplate: a big round hand guard.
        s.ellipse(0, y0 + 4, 30 * self.wscale, 12, fill=self.solid(self.guard, "b", 0.55), sw=SW)
        if self.gem and self.i >= 17:
            self.gemstone(0, y0 + 3, 6)
        self.tip, self.mid = (0.0, y0 - L), (0.0, y0 - L * 0.3)

    def k_halberd(self):
        s = self.s
        L = 225 * self.scale
        top = -L + 70
        self.shaft(back=60, top=top)
        self.aura(10, top - 30, 80 * self.wscale)
        # Spike on top, an axe blade facing forward (+x) and a hook behind.
        s.path("M-6,%s L0,%s L6,%s Z" % (fmt(top + 10), fmt(top - 70), fmt(top + 10)), fill=self.blade_fill(), sw=SW)
        W = 56 * self.wscale
        d = "M4,%s L%s,%s Q%s,%s %s,%s L4,%s Z" % tuple(fmt(float(v)) for v in (
            top - 2, W * 0.6, top - 22, W * 1.05, top + 22, W * 0.7, top + 58, top + 36))
        s.path(d, fill=self.solid(self.base, "br", 0.55), sw=SW)
        s.path("M%s,%s Q%s,%s %s,%s" % tuple(fmt(float(v)) for v in (
            W * 0.68, top - 16, W * 1.0, top + 20, W * 0.72, top + 52)), fill=None, stroke=light(self.base, 0.7), sw=3)
        s.path("M-4,%s L-26,%s L-30,%s L-4,%s Z" % (fmt(top + 6), fmt(top - 6), fmt(top + 8), fmt(top + 22)),
               fill=self.solid(self.base), sw=SW)
        self.band(top + 40, 20)
        self.tip, self.mid = (0.0, top - 70), (W * 0.5, top + 20)

    def k_glaive(self):
        s = self.s
        L = 225 * self.scale
        top = -L + 80
        self.shaft(back=60, top=top)
        self.aura(8, top - 40, 80 * self.wscale)
        W = 34 * self.wscale
        d = "M-6,%s C-10,%s -6,%s %s,%s C%s,%s %s,%s 8,%s Z" % tuple(fmt(float(v)) for v in (
            top + 8, top - 30, top - 70, W * 0.45, top - 92, W * 1.0, top - 60, W * 0.9, top - 10, top + 8))
        s.path(d, fill=self.blade_fill(0.4), sw=SW)
        s.path("M%s,%s C%s,%s %s,%s %s,%s" % tuple(fmt(float(v)) for v in (
            -2, top - 4, -4, top - 40, 0, top - 70, W * 0.42, top - 84)), fill=None, stroke=light(self.base, 0.7), sw=2.6)
        for side in (-1, 1):
            s.path("M%s,%s Q%s,%s %s,%s" % tuple(fmt(float(v)) for v in (
                side * 6, top + 10, side * 26, top + 6, side * 30, top - 14)), fill=None, stroke=OUTLINE, sw=SW + 4)
            s.path("M%s,%s Q%s,%s %s,%s" % tuple(fmt(float(v)) for v in (
                side * 6, top + 10, side * 26, top + 6, side * 30, top - 14)), fill=None, stroke=self.guard, sw=4)
        self.band(top + 12, 22)
        self.tip, self.mid = (W * 0.45, top - 92), (0.0, top - 30)

    def axe_head(self, top, W, H, double=False):
        s = self.s

        def bit(side):
            d = "M%s,%s L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s L%s,%s Z" % tuple(fmt(float(v)) for v in (
                side * 6, top - H * 0.28,
                side * W * 0.7, top - H * 0.62,
                side * W * 1.12, top, side * W * 0.7, top + H * 0.62,
                side * W * 0.5, top + H * 0.3, side * W * 0.35, top + H * 0.2,
                side * 6, top + H * 0.28))
            s.path(d, fill=self.solid(self.base, "br" if side > 0 else "bl", 0.58), sw=SW)
            s.path("M%s,%s Q%s,%s %s,%s" % tuple(fmt(float(v)) for v in (
                side * W * 0.72, top - H * 0.5, side * W * 1.0, top, side * W * 0.72, top + H * 0.5)),
                   fill=None, stroke=light(self.base, 0.7), sw=3.2)
        bit(1)
        if double:
            bit(-1)
        else:
            s.path("M-6,%s L-22,%s L-22,%s L-6,%s Z" % tuple(fmt(float(v)) for v in (
                top - H * 0.2, top - H * 0.12, top + H * 0.12, top + H * 0.2)), fill=self.solid(dark(self.base, 0.1)), sw=SW)
        s.rect(-9, top - H * 0.36, 18, H * 0.72, rx=5, fill=self.solid(self.guard, "r", 0.55), sw=SW)
        if self.gem and self.i >= 17:
            self.gemstone(0, top, 6)

    def k_axe(self, size=1.0, shaft_len=180):
        L = shaft_len * self.scale
        top = -L + 40
        self.shaft(back=48, top=top - 20)
        W = 46 * self.wscale * size
        H = 74 * self.wscale * size
        self.aura(W * 0.4, top, H * 1.0)
        self.axe_head(top + 4, W, H, self.opts.get("double", False))
        self.decorate_axe(top + 4, W)
        self.tip, self.mid = (W * 1.1, top + 4), (W * 0.6, top + H * 0.6)

    def decorate_axe(self, top, W):
        deco = self.opts.get("deco")
        if deco in ("runes", "flames", "cracks"):
            c = self.opts.get("rune", "#7FF3FF") if deco == "runes" else "#FFE27A"
            self.s.path("M%s,%s l8,-8 l8,8 m-8,-8 l0,16" % (fmt(W * 0.45), fmt(top + 4)), fill=None, stroke=c, sw=3)

    def k_hatchet(self):
        self.k_axe(size=0.8, shaft_len=150)

    def k_greataxe(self):
        self.opts.setdefault("double", True)
        self.k_axe(size=1.2, shaft_len=195)

    def k_cleaver(self):
        s = self.s
        self.handle(back=40, front=14, w=18)
        self.pommel(46, 11)
        L = 160 * self.scale
        W = 56 * self.wscale
        y0 = -16
        self.aura(W * 0.2, y0 - L * 0.5, L * 0.72)
        d = "M-10,%s L-10,%s Q-10,%s 0,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % tuple(fmt(float(v)) for v in (
            y0, y0 - L + 14, y0 - L, y0 - L, W - 12, y0 - L - 10, W + 4, y0 - L - 8, W, y0 - L + 10, W * 0.8, y0))
        s.path(d, fill=self.blade_fill(0.35), sw=SW)
        s.path("M%s,%s L%s,%s" % (fmt(W - 6), fmt(y0 - L + 4), fmt(W * 0.8 - 4), fmt(y0 - 6)), fill=None,
               stroke=light(self.base, 0.75), sw=3.2)
        s.circle(4, y0 - L + 18, 6, fill="#2B1D14", stroke=None, opacity=0.7)
        self.decorate_blade(y0, y0 - L * 0.8, W / 2)
        self.crossguard(y0, half=24, h=12)
        self.tip, self.mid = (W * 0.5, y0 - L), (W * 0.3, y0 - L * 0.35)

    def k_hammer(self, size=1.0):
        s = self.s
        L = 175 * self.scale
        top = -L + 40
        if self.i < 5:
            self.shaft(back=44, top=top)
        else:
            self.shaft(back=44, top=top)
        W = 46 * self.wscale * size
        H = 34 * self.wscale * size
        self.aura(0, top - H * 0.3, W * 1.5)
        head = self.base
        if self.kind == "hammer" and self.i == 3:
            # A lumpy rock tied on with rope.
            d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(fmt(float(v)) for v in (
                -W, top - H * 0.3, -W * 0.9, top - H * 1.2, 0, top - H * 1.1, W * 1.05, top - H * 1.2,
                W, top - H * 0.1, W * 1.0, top + H * 0.9, 0, top + H * 0.8, -W * 1.1, top + H * 0.9, -W, top - H * 0.3))
            s.path(d, fill=self.solid(head, "br", 0.58), sw=SW)
            for x, y in ((-W * 0.5, top - H * 0.4), (W * 0.4, top + H * 0.3)):
                s.circle(x, y, 4, fill=dark(head, 0.3), stroke=None)
            s.line([(-8, top - H * 0.9), (8, top + H * 0.7)], stroke="#C9A56A", sw=5)
            s.line([(8, top - H * 0.9), (-8, top + H * 0.7)], stroke="#C9A56A", sw=5)
        else:
            s.rect(-W, top - H, 2 * W, 2 * H, rx=8, fill=self.solid(head, "br", 0.6), sw=SW)
            s.rect(-W - 4, top - H - 4, 16, 2 * H + 8, rx=5, fill=self.solid(self.guard, "r"), sw=SW * 0.9)
            s.rect(W - 12, top - H - 4, 16, 2 * H + 8, rx=5, fill=self.solid(self.guard, "r"), sw=SW * 0.9)
            s.line([(-W + 18, top - H + 8), (W - 18, top - H + 8)], stroke=light(head, 0.6), sw=3.4)
            if self.opts.get("spike"):
                s.path("M-8,%s L0,%s L8,%s Z" % (fmt(top - H), fmt(top - H - 30), fmt(top - H)),
                       fill=self.solid(head), sw=SW)
            if self.gem:
                self.gemstone(0, top, 8 if self.i < 60 else 10)
            deco = self.opts.get("deco")
            if deco == "bolts":
                s.line([(-W * 0.55, top - 6), (-W * 0.35, top + 8), (-W * 0.2, top - 8)], stroke="#FFF6A0", sw=3.4)
                s.line([(W * 0.2, top - 8), (W * 0.35, top + 8), (W * 0.55, top - 6)], stroke="#FFF6A0", sw=3.4)
            elif deco == "cracks":
                s.line([(-W * 0.6, top - H * 0.4), (-W * 0.3, top), (-W * 0.45, top + H * 0.5)],
                       stroke=light(self.glow or "#FFE27A", 0.2), sw=3.2)
        self.tip, self.mid = (0.0, top - H), (0.0, top + 30)

    def k_maul(self):
        self.k_hammer(size=1.25)

    def k_mace(self):
        s = self.s
        L = 170 * self.scale
        top = -L + 40
        self.shaft(back=44, top=top + 10)
        R = 30 * self.wscale
        self.aura(0, top, R * 2.4)
        # Flanges round a ball.
        for a in range(0, 360, 45):
            x1, y1 = rot(0, -R * 1.45, a)
            xl, yl = rot(-R * 0.32, -R * 0.7, a)
            xr, yr = rot(R * 0.32, -R * 0.7, a)
            s.poly([(xl, top + yl), (x1, top + y1), (xr, top + yr)], fill=self.solid(light(self.base, 0.1)), sw=SW * 0.8)
        s.circle(0, top, R, fill=s.tone(self.base, dark(self.base, 0.3), 0.6, 0.06, "br"), sw=SW)
        s.circle(-R * 0.35, top - R * 0.35, R * 0.25, fill=light(self.base, 0.7), stroke=None)
        if self.gem:
            self.gemstone(0, top + 2, 8)
        if self.opts.get("wings"):
            for side in (-1, 1):
                s.path("M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(fmt(float(v)) for v in (
                    side * 6, top + R + 4, side * 44, top + R, side * 50, top + R - 38, side * 28, top + R - 8,
                    side * 6, top + R - 2)), fill=self.solid(self.guard), sw=SW * 0.8)
        self.band(top + R + 8, 20)
        self.tip, self.mid = (0.0, top - R * 1.4), (0.0, top + R)

    def k_meteor(self):
        s = self.s
        L = 170 * self.scale
        top = -L + 40
        self.shaft(back=44, top=top + 20, w=12)
        R = 36 * self.wscale
        self.aura(0, top, R * 2.4)
        # A flaming rock trailing fire toward the grip.
        s.path("M%s,%s Q%s,%s 0,%s Q%s,%s %s,%s Z" % tuple(fmt(float(v)) for v in (
            -R * 0.9, top + 4, -R * 0.6, top + R * 2.2, top + R * 2.6, R * 0.6, top + R * 2.2, R * 0.9, top + 4)),
               fill=s.linear([(0, "#FFE27A", 0.95), (1, "#FF5A1F", 0.2)], 0, 0, 0, 100), stroke=None)
        d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(fmt(float(v)) for v in (
            -R, top, -R * 0.9, top - R * 1.1, 0, top - R, R * 1.1, top - R * 0.9, R, top, R * 0.8, top + R, 0, top + R * 0.95,
            -R * 1.05, top + R * 0.9, -R, top))
        s.path(d, fill=self.solid(self.base, "br", 0.55), sw=SW)
        s.line([(-R * 0.5, top - R * 0.3), (-R * 0.1, top + R * 0.1), (R * 0.4, top - R * 0.2)], stroke="#FFD24A", sw=4)
        s.line([(-R * 0.1, top + R * 0.1), (0, top + R * 0.6)], stroke="#FFD24A", sw=4)
        self.tip, self.mid = (0.0, top - R), (0.0, top + R)

    def k_scythe(self):
        s = self.s
        L = 230 * self.scale
        top = -L + 62
        self.shaft(back=62, top=top)
        W = 92 * self.wscale
        self.aura(W * 0.35, top + 10, W * 1.0)
        # The blade sweeps forward and down from the top of the shaft.
        d = "M-4,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s 4,%s Z" % tuple(fmt(float(v)) for v in (
            top + 10, W * 0.3, top - 34, W * 0.95, top - 20, W * 1.12, top + 40,
            W * 0.75, top + 2, W * 0.3, top + 4, top + 24))
        s.path(d, fill=self.solid(self.base, "b", 0.5), sw=SW)
        s.path("M%s,%s C%s,%s %s,%s %s,%s" % tuple(fmt(float(v)) for v in (
            W * 0.2, top - 10, W * 0.55, top - 26, W * 0.95, top - 14, W * 1.08, top + 30)), fill=None,
               stroke=light(self.base, 0.7), sw=3)
        if self.opts.get("facets"):
            for fx in (0.35, 0.65):
                s.line([(W * fx, top - 14), (W * (fx + 0.1), top + 4)], stroke="#FFFFFF", sw=2.2, opacity=0.8)
        if self.opts.get("deco") == "stars":
            s.sparkle(W * 0.5, top - 8, 6)
            s.sparkle(W * 0.8, top - 2, 4)
        self.band(top + 16, 20)
        self.band(top + 36, 18)
        self.tip, self.mid = (W * 1.1, top + 40), (W * 0.5, top - 16)

    def k_trident(self):
        s = self.s
        L = 232 * self.scale
        top = -L + 80
        self.shaft(back=62, top=top)
        self.aura(0, top - 30, 80 * self.wscale)
        W = 28 * self.wscale
        for x, h in ((-W, 62), (0, 84), (W, 62)):
            s.path("M%s,%s L%s,%s L%s,%s L%s,%s L%s,%s Z" % tuple(fmt(float(v)) for v in (
                x - 5, top - 4, x - 5, top - h + 18, x, top - h, x + 5, top - h + 18, x + 5, top - 4)),
                   fill=self.blade_fill(), sw=SW * 0.9)
            s.path("M%s,%s L%s,%s L%s,%s Z" % tuple(fmt(float(v)) for v in (
                x - 5, top - h + 22, x - 12, top - h + 32, x - 5, top - h + 34)), fill=self.solid(self.base), sw=SW * 0.7)
        s.path("M%s,%s Q0,%s %s,%s L%s,%s Q0,%s %s,%s Z" % tuple(fmt(float(v)) for v in (
            -W - 6, top - 10, top + 14, W + 6, top - 10, W + 6, top - 2, top + 24, -W - 6, top - 2)),
               fill=self.solid(self.guard, "b"), sw=SW)
        if self.gem:
            self.gemstone(0, top + 6, 7)
        self.tip, self.mid = (0.0, top - 84), (0.0, top - 20)

    def k_fang(self):
        s = self.s
        self.handle(back=36, front=12, w=16)
        self.pommel(42, 10)
        L = 160 * self.scale
        W = 40 * self.wscale
        y0 = -14
        self.aura(W * 0.2, y0 - L * 0.5, L * 0.72)
        # A great curved tooth: broad at the root, hooking to a point.
        d = "M%s,%s C%s,%s %s,%s %s,%s C%s,%s %s,%s %s,%s Z" % tuple(fmt(float(v)) for v in (
            -W / 2, y0,
            -W * 0.7, y0 - L * 0.5, -W * 0.1, y0 - L * 0.9, W * 0.45, y0 - L,
            W * 0.25, y0 - L * 0.7, W * 0.75, y0 - L * 0.35, W / 2, y0))
        base = self.base
        s.path(d, fill=s.tone(light(base, 0.15), dark(base, 0.25), 0.55, 0.05, "r"), sw=SW)
        s.path("M%s,%s C%s,%s %s,%s %s,%s" % tuple(fmt(float(v)) for v in (
            -W * 0.32, y0 - 8, -W * 0.45, y0 - L * 0.45, -W * 0.05, y0 - L * 0.82, W * 0.35, y0 - L + 8)), fill=None,
               stroke=light(base, 0.7), sw=3)
        if self.opts.get("deco") == "drips":
            self.decorate_blade(y0, y0 - L * 0.7, W / 2)
        for k in range(3):
            y = y0 - 6 - k * 9
            s.line([(-W * 0.42, y), (W * 0.45, y + 2)], stroke=dark(base, 0.3), sw=2.2, opacity=0.6)
        self.crossguard(y0, half=28, h=12)
        self.tip, self.mid = (W * 0.45, y0 - L), (0.0, y0 - L * 0.35)

    def k_talon(self):
        s = self.s
        self.handle(back=36, front=12, w=16)
        self.pommel(42, 10)
        L = 150 * self.scale
        y0 = -14
        self.aura(0, y0 - L * 0.5, L * 0.75)
        for k, (ang, ln) in enumerate(((-16, 0.78), (16, 0.78), (0, 1.0))):
            d = "M-9,%s C-14,%s -4,%s 6,%s C4,%s 14,%s 9,%s Z" % tuple(fmt(float(v)) for v in (
                y0, y0 - L * 0.5 * ln, y0 - L * 0.85 * ln, y0 - L * ln, y0 - L * 0.7 * ln, y0 - L * 0.35 * ln, y0))
            s.open("rotate(%s 0 %s)" % (ang, fmt(float(y0))))
            s.path(d, fill=self.blade_fill(0.45), sw=SW)
            s.close()
        self.crossguard(y0, half=30, h=13)
        self.tip, self.mid = (6.0, y0 - L), (0.0, y0 - L * 0.35)


def sparkles_around(svg, w):
    """Legendary weapons twinkle: a few sparkles around the head."""
    n = 2 if w.i < 80 else 4
    tx, ty = w.tip
    mx, my = w.mid
    spots = [(tx - 26, ty + 30, 9), (mx + 30, my - 10, 7), (tx + 18, ty + 50, 6), (mx - 30, my + 20, 6)]
    for x, y, r in spots[:n]:
        svg.sparkle(x, y, r, "#FFFFFF", 0.95)


def build(index):
    name, kind, material, opts = WEAPONS[index]
    minx, miny, w, h = FRAME
    svg = Svg(w, h, minx, miny, anchor=(-minx, -miny))
    weapon = Weapon(svg, index, name, kind, material, dict(opts))
    svg.open("rotate(%d)" % ANGLE)
    weapon.draw()
    if weapon.legend:
        sparkles_around(svg, weapon)
    svg.close()
    tip = rot(*weapon.tip, ANGLE)
    mid = rot(*weapon.mid, ANGLE)
    # The renderer sweeps the swing trail along this segment of the blade.
    svg.data["trail"] = (tip[0], tip[1], mid[0], mid[1])
    svg.comments = [
        "weapon_%02d: %s (weapon levels %d-%d). Generated by tools/art/gen_weapons.py; edit the script, not this file."
        % (index, name, index * 20 + 1, index * 20 + 20),
        "Frame: viewBox %d %d %d %d, 1080-wide scale; origin (0,0) = the grip, picture pixel %d,%d (data-anchor)."
        % (minx, miny, w, h, -minx, -miny),
        "grip: 0,0 - attach this point to the hero's hand point; the weapon points up-right at %d degrees." % ANGLE,
        "trail1: %s,%s (tip)" % (fmt(tip[0]), fmt(tip[1])),
        "trail2: %s,%s (near the guard)" % (fmt(mid[0]), fmt(mid[1])),
    ]
    return svg


def build_icon(index, size=100):
    """The same weapon as a list icon (GUI_icon_weapon001 ..), centred in a size x size square."""
    name, kind, material, opts = WEAPONS[index]
    minx, miny, w, h = FRAME
    svg = Svg(size, size, 0, 0, comments=[
        "GUI_icon_weapon%03d: %s, the weapon list's icon of weapon_%02d. Generated by tools/art/gen_weapons.py --icons."
        % (index + 1, name, index)])
    # Measure the weapon once (its tip), then frame the span from pommel to tip.
    probe = Weapon(Svg(1, 1), index, name, kind, material, dict(opts))
    probe.draw()
    tip = math.hypot(*probe.tip)
    span = tip + 45.0
    k = size * 0.98 / span
    if kind in ("hammer", "maul", "axe", "hatchet", "greataxe", "mace", "meteor", "halberd", "scythe", "cleaver"):
        k *= 0.85  # wide heads stick out sideways
    cx, cy = rot(0.0, -(tip - 45.0) / 2.0, ANGLE)
    svg.open("translate(%s %s) scale(%s) translate(%s %s) rotate(%d)" % (
        fmt(size / 2.0), fmt(size / 2.0), fmt(k), fmt(-cx), fmt(-cy), ANGLE))
    weapon = Weapon(svg, index, name, kind, material, dict(opts))
    weapon.draw()
    if weapon.legend:
        sparkles_around(svg, weapon)
    svg.close()
    return svg


def main():
    args = sys.argv[1:]
    if args and args[0] == "--icons":
        # List icons for the weapon rows, on request only (the battle needs the models).
        out = args[1] if len(args) > 1 else os.path.join(art_root(), "ui")
        for i in range(len(WEAPONS)):
            build_icon(i).save(os.path.join(out, "GUI_icon_weapon%03d.svg" % (i + 1)))
        print("wrote %d weapon icons to %s" % (len(WEAPONS), out))
        return
    out = args[0] if args else os.path.join(art_root(), "world")
    assert len(WEAPONS) == 85
    for i in range(len(WEAPONS)):
        build(i).save(os.path.join(out, "weapon_%02d.svg" % i))
    print("wrote %d weapons to %s" % (len(WEAPONS), out))


if __name__ == "__main__":
    main()
