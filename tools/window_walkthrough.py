#!/usr/bin/env python3
"""Plays tests/walkthrough/walkthrough.txt in the real window, clicked with xdotool.

A headless game runs beside the window as its shadow: for every tap of the script it finds the
tap area that a player would tap, asks the shadow for that area's frame on screen, taps it there
too, and clicks the window at the frame's centre. The window gets nothing but mouse clicks, so
its letterboxing, hit testing and frame loop carry the whole game. At every `expect` of the
script the window's save file on disk must equal the shadow's.

    tools/window_walkthrough.py [--build build] [--shots DIR]

Needs Xvfb and xdotool (apt-get install xvfb xdotool x11-apps imagemagick). Exits 0 when the
window's game reached the ending with the same save as the shadow, 1 otherwise.
"""
import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = os.path.join(ROOT, "tests", "walkthrough", "walkthrough.txt")
SCREEN = (800, 1100)  # the virtual display: room for the default 540 x 960 window
DOORS = {"R": (1, "Red"), "B": (2, "Blue"), "Y": (3, "Yellow"), "G": (4, "Green")}
STEP = 0.1


def tap_areas():
    """Every tap area of the content, by what the driver's `tap` calls it."""
    areas = {}

    def walk(obj, area, top):
        path = area if top else area + "/" + obj["name"]
        tap = obj.get("tap")
        if tap and "call" in tap:
            name = tap["call"]
            if "arg" in tap:
                arg = tap["arg"]
                name += " " + (json.dumps(arg) if isinstance(arg, bool) else str(arg))
            areas.setdefault(name, []).append(path)
        for child in obj.get("children", []):
            walk(child, area, False)

    for scene in glob.glob(os.path.join(ROOT, "content", "*", "scene.json")):
        for name in json.load(open(scene))["areas"]:
            area = json.load(open(os.path.join(os.path.dirname(scene), name)))
            walk(area, area["name"], True)
    return areas


class Shadow:
    def __init__(self, binary, save_dir):
        self.proc = subprocess.Popen(
            [binary, "--headless", "--ads", "no-fill", "--save-dir", save_dir],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def ask(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().rstrip("\n")

    def close(self):
        self.ask("quit")
        self.proc.wait(timeout=10)


class Window:
    def __init__(self, binary, save_dir, display):
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        self.proc = subprocess.Popen([binary, "--ads", "no-fill", "--save-dir", save_dir], env=env,
                                     stderr=subprocess.DEVNULL)
        self.env = env
        self.id = None
        for _ in range(100):
            found = subprocess.run(["xdotool", "search", "--pid", str(self.proc.pid)], env=env,
                                   capture_output=True, text=True).stdout.split()
            if found:
                self.id = found[-1]
                break
            time.sleep(0.1)
        if not self.id:
            raise RuntimeError("the window did not open")
        time.sleep(0.5)
        geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.id], env=env,
                                  capture_output=True, text=True, check=True).stdout
        size = dict(line.split("=") for line in geometry.split())
        width, height = int(size["WIDTH"]), int(size["HEIGHT"])
        # the game area is the largest 9:16 rectangle that fits, centred
        self.scale = min(width / 1080, height / 1920)
        self.left = (width - 1080 * self.scale) / 2
        self.top = (height - 1920 * self.scale) / 2

    def click(self, x, y):
        """Clicks the point (x, y) of the game's reference screen."""
        px, py = self.left + x * self.scale, self.top + y * self.scale
        subprocess.run(["xdotool", "mousemove", "--window", self.id, str(round(px)),
                        str(round(py)), "click", "1"], env=self.env, check=True)

    def shot(self, path):
        xwd = subprocess.run(["xwd", "-silent", "-id", self.id], env=self.env,
                             capture_output=True, check=True).stdout
        subprocess.run(["convert", "xwd:-", path], input=xwd, check=True)

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


class Play:
    def __init__(self, shadow, window, areas, window_save, shadow_save, shots):
        self.shadow, self.window, self.areas = shadow, window, areas
        self.window_save, self.shadow_save, self.shots = window_save, shadow_save, shots
        self.clicks = 0

    def wait(self, seconds):
        assert self.shadow.ask("wait %g" % seconds) == "ok"
        time.sleep(seconds)

    def tap(self, name):
        for _ in range(80):
            shown = set(json.loads(self.shadow.ask("shown")))
            for path in self.areas.get(name, []):
                if path not in shown:
                    continue
                x, y, w, h = (float(v) for v in self.shadow.ask("frame " + path).split())
                if self.shadow.ask("tap-object " + path) != "ok":
                    continue
                self.window.click(x + w / 2, y + h / 2)
                self.clicks += 1
                time.sleep(0.05)
                return
            self.wait(STEP)
        raise RuntimeError("never tappable: " + name)

    def go(self, tag):
        basho, room = DOORS[tag]
        state = json.loads(self.shadow.ask("state"))
        turns = (basho - state["KaitenScript"]["Basho"]) % 4
        for _ in range(1 if turns == 3 else turns):
            self.tap("KaitenScript.LeftButton" if turns == 3 else "KaitenScript.RightButton")
        if "Hall/%sOpenObject" % room not in json.loads(self.shadow.ask("shown")):
            self.tap("KaitenScript.DoorsOpenButtonClick " + tag)
        self.tap("%sScript.In%sClick" % (room, room))

    def same_save(self, where):
        time.sleep(0.3)
        read = lambda d: json.load(open(os.path.join(d, "prefs.json"))) if os.path.exists(
            os.path.join(d, "prefs.json")) else {}
        mine, theirs = read(self.window_save), read(self.shadow_save)
        if mine != theirs:
            raise RuntimeError("%s: the window's save %s differs from %s" % (where, mine, theirs))

    def hint(self, step):
        self.tap("MenuScript.MenuButtonClick")
        self.tap("MenuScript.HintYesNoPanelOpenButton")
        if "Menu/AdYesNoPanel" in json.loads(self.shadow.ask("shown")):
            self.tap("MenuScript.HintYesButton")
            self.wait(1.0)
        if "Menu/HintImage%02d" % step not in json.loads(self.shadow.ask("shown")):
            raise RuntimeError("hint %d not shown" % step)
        self.tap("MenuScript.HintCloseButtonClick")
        self.tap("MenuScript.MenuButtonClick")

    def run(self, lines):
        if self.shadow.ask("scene") == "TitleScene":
            self.tap("TitleEndScript.NextScene")
        self.wait(1.2)
        visit = 0
        for number, text in lines:
            words = text.split()
            verb = words[0]
            try:
                if verb == "visit":
                    visit += 1
                    if self.shots:
                        self.window.shot(os.path.join(self.shots, "visit%02d.png" % visit))
                elif verb == "go":
                    self.go(words[1])
                elif verb == "expect":
                    self.same_save("line %d" % number)
                elif verb == "hint":
                    self.hint(int(words[1]))
                elif verb == "scene":
                    self.wait(1.0)
                    if self.shadow.ask("scene") != words[1]:
                        raise RuntimeError("not in " + words[1])
                elif verb == "wait":
                    self.wait(float(words[1]))
                elif verb == "tap":
                    self.tap(" ".join(words[1:]))
                else:
                    raise RuntimeError("not for the window: " + text)
            except Exception as e:
                raise RuntimeError("walkthrough.txt:%d: %s: %s" % (number, text, e))
        self.same_save("the end")
        if self.shots:
            self.window.shot(os.path.join(self.shots, "ending.png"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--shots", help="a folder for a screenshot at every room visit")
    args = parser.parse_args()
    binary = os.path.join(args.build, "fourdoors")
    lines = []
    for number, text in enumerate(open(SCRIPT), 1):
        text = text.strip()
        if text and not text.startswith("#"):
            lines.append((number, text))

    work = tempfile.mkdtemp(prefix="fd_window_walk_")
    display = ":%d" % (90 + os.getpid() % 9)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "%dx%dx24" % SCREEN],
                            stderr=subprocess.DEVNULL)
    time.sleep(1)
    shadow = window = None
    try:
        shadow_save, window_save = os.path.join(work, "shadow"), os.path.join(work, "window")
        shadow = Shadow(binary, shadow_save)
        window = Window(binary, window_save, display)
        time.sleep(0.5)
        play = Play(shadow, window, tap_areas(), window_save, shadow_save, args.shots)
        started = time.time()
        play.run(lines)
        print("the window reached the ending: %d clicks in %.0f s" % (play.clicks,
                                                                      time.time() - started))
        return 0
    except Exception as e:
        print("window walkthrough failed: %s" % e, file=sys.stderr)
        if window:
            window.shot(os.path.join(work, "failure.png"))
            print("its last picture: " + os.path.join(work, "failure.png"), file=sys.stderr)
        return 1
    finally:
        for p in (window, shadow):
            if p:
                try:
                    p.close()
                except Exception:
                    pass
        xvfb.terminate()


if __name__ == "__main__":
    sys.exit(main())
