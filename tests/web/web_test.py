#!/usr/bin/env python3
"""The browser build played in headless Chromium through the DevTools protocol.

usage: web_test.py BUILD_WEB [--pack DIR] [--shots DIR]

Serves BUILD_WEB (./web.sh --build-only makes it) on 127.0.0.1, opens the page
at 1024 x 768 and plays it with touches, the mouse and keys as a child and a
parent would, reading the game's trace (the runner's JSON events) from the
page's console:

  home_to_supermarket   the home screen is drawn (not blank); a finger on play
                        is one press (no mouse press besides); Escape and the
                        browser's back button are the back key; the mouse is
                        a finger; after a resize to 800 x 600 the canvas
                        follows and a tap lands where it is drawn; into the
                        supermarket; the pack's sounds decode and one is heard
  settings_kept         the settings file is in the page's local storage
  hidden_page           a hidden page is the background, shown the foreground
  storage_refused       storage the browser refuses: said once, game plays on
  storage_full          storage that is full: said once, game plays on
  context_lost          a lost WebGL context: played on undrawn, restored,
                        drawn again
  address_options       ?start=CLASS opens that screen; a wrong one is said
                        and the home screen plays, its host calls traced
  damaged_pack          a missing picture and a sound the browser cannot
                        decode: said once each, game plays on

--pack DIR is the pack the page was built with (default build/release/assets),
for the damaged copy. --shots DIR keeps the screenshots (home.png, market.png) for the README.
Prints "N passed, N failed" last; exits 1 when any case failed.
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Browser, DevToolsError  # noqa: E402

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DESIGN_W, DESIGN_H = 1024, 768
# Design points (origin bottom left) of what the cases press.
PLAY = (435, 198)         # the home screen's play button, armed 3 s in
SUPERMARKET = (512, 384)  # level select's first board
ARMED = 3.5               # seconds from the home screen's start to a live play button


class Failure(Exception):
    pass


def check(ok, what):
    if not ok:
        raise Failure(what)


def colours(png):
    out = subprocess.run([sys.executable, os.path.join(REPO, "scripts/ci/png-colours.py"), png],
                         capture_output=True, text=True, check=True)
    return int(out.stdout)


class Game:
    """One page of the game in the browser, and its trace so far."""

    def __init__(self, browser, base):
        self.b = browser
        self.base = base

    def open(self, query="seed=1", width=DESIGN_W, height=DESIGN_H, before=None, first="HelloWorld"):
        """Loads the page afresh; `before` is script run ahead of the page's own."""
        # The browser keeps such scripts for every later page: the last
        # case's go first.
        for s in getattr(self.b, "page_scripts", []):
            self.b.call("Page.removeScriptToEvaluateOnNewDocument", identifier=s)
        self.b.page_scripts = []
        if before:
            added = self.b.call("Page.addScriptToEvaluateOnNewDocument", source=before)
            self.b.page_scripts.append(added["identifier"])
        self.resize(width, height)
        self.b.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.b.console.clear()
        self.b.call("Page.navigate", url=f"{self.base}index.html?{query}")
        self.wait_scene(first, 30)
        self.started = time.monotonic()

    def resize(self, width, height):
        self.width, self.height = width, height
        self.b.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                    mobile=False)

    def trace(self):
        out = []
        for line in self.b.console:
            if line.startswith('{"frame":'):
                out.append(json.loads(line))
        return out

    def logs(self):
        return [e["text"] for e in self.trace() if e["ev"] == "log"]

    def scenes(self):
        return [e["name"] for e in self.trace() if e["ev"] == "scene"]

    def effects(self, file):
        return [e for e in self.trace() if e["ev"] == "effect" and e["file"] == file]

    def wait_scene(self, name, seconds=15, after=0):
        self.b.wait_until(lambda: name in self.scenes()[after:], seconds, f"the scene {name}")

    def wait_log(self, text, seconds=15):
        self.b.wait_until(lambda: any(text in line for line in self.logs()), seconds, f"a log line with '{text}'")

    def wait_console(self, text, seconds=15):
        """Any console line, trace or not (verbose asset reports are not)."""
        self.b.wait_until(lambda: any(text in line for line in self.b.console), seconds, f"'{text}' on the console")

    def page_point(self, design):
        x, y = design
        return x * self.width / DESIGN_W, (DESIGN_H - y) * self.height / DESIGN_H

    def tap(self, design):
        self.b.tap(*self.page_point(design))

    def click(self, design):
        self.b.click(*self.page_point(design))

    def wait_armed(self):
        """Until the home screen's play button takes presses."""
        left = ARMED - (time.monotonic() - self.started)
        if left > 0:
            self.b.pump(left)

    def shot(self, path, scale=0.25):
        self.b.screenshot(path, scale)
        return colours(path)

    def press_into(self, press, point, scene, tries=3):
        """Presses `point` until `scene` starts (a slow machine may still be
        arming the button); returns how many presses it took."""
        before = len(self.scenes())
        for n in range(1, tries + 1):
            press(point)
            try:
                self.wait_scene(scene, 4, before)
                return n
            except DevToolsError:
                if n == tries:
                    raise
        return tries

    def home_again(self):
        self.started = time.monotonic()


def home_to_supermarket(g, shots):
    g.open()
    g.wait_armed()
    home = os.path.join(shots, "home.png")
    g.b.screenshot(home, 1.0)
    check(colours(home) > 50, "the home screen is blank or nearly so")

    # A finger on play is one press: the browser's mouse events made from
    # the touch must not press it again.
    presses = g.press_into(g.tap, PLAY, "LevelScreen")
    g.b.pump(0.5)
    check(len(g.effects("button.m4a")) == presses, f"{len(g.effects('button.m4a'))} button sounds for {presses} taps")

    # Escape is the back key: level select goes home.
    n = len(g.scenes())
    g.b.key("Escape", 27)
    g.wait_scene("HelloWorld", 5, n)
    g.home_again()
    g.wait_armed()
    # The mouse is a finger.
    g.press_into(g.click, PLAY, "LevelScreen")
    # The browser's back button is the back key too.
    n = len(g.scenes())
    g.b.evaluate("history.back()")
    g.wait_scene("HelloWorld", 5, n)
    g.home_again()

    # Exact fit: the canvas follows the window, and a tap lands on what is
    # drawn under it.
    g.resize(800, 600)
    g.b.pump(0.5)
    size = g.b.evaluate("[canvas.width, canvas.height]")
    check(size == [800, 600], f"the canvas is {size} in an 800 x 600 window")
    g.wait_armed()
    g.press_into(g.tap, PLAY, "LevelScreen")
    g.press_into(g.tap, SUPERMARKET, "MarketScene")
    g.b.pump(3)
    if shots:
        g.b.screenshot(os.path.join(shots, "market.png"), 1.0)

    # Every effect of the pack was decoded by the browser, and what played
    # reached the output.
    g.b.wait_until(lambda: g.b.evaluate("Module.choresAudio.stats().decoded") >= 40, 10, "the pack's sounds decoded")
    stats = g.b.evaluate("Module.choresAudio.stats()")
    check(stats["state"] == "running", f"the audio context is {stats['state']}")
    check(stats["failed"] == 0, f"{stats['failed']} sounds did not decode")
    check(stats["started"] > 0, "no sound was started")
    g.tap(PLAY)  # any tap: plays nothing here, but lets the next peak be read fresh
    peaks = []
    g.b.wait_until(lambda: peaks.append(g.b.evaluate("Module.choresAudio.stats().peak")) or max(peaks) > 0.01, 10,
                   "sound coming out of the page")
    scenes = g.scenes()
    check(scenes == ["HelloWorld", "LevelScreen", "HelloWorld", "LevelScreen", "HelloWorld", "LevelScreen",
                     "MarketScene"], f"scenes: {scenes}")


def settings_kept(g, shots):
    g.b.evaluate("localStorage.clear()")
    g.open()
    g.b.wait_until(lambda: g.b.evaluate("localStorage.getItem('chores-settings')") is not None, 5,
                   "the settings in local storage")
    check(g.b.evaluate("localStorage.getItem('chores-settings')") == "chores-settings 1\n0 OpenMainScreenPopup\n",
          "the stored settings are not the file the game wrote")
    g.wait_armed()
    g.press_into(g.tap, PLAY, "LevelScreen")
    g.b.wait_until(lambda: "1 OpenMainScreenPopup" in g.b.evaluate("localStorage.getItem('chores-settings')"), 5,
                   "level select's setting stored")
    # A visit later the game starts from what was kept.
    g.open()
    check(not any("settings" in line for line in g.logs()), f"log: {g.logs()}")


def set_hidden(g, hidden):
    g.b.evaluate(f"""
        Object.defineProperty(document, 'hidden', {{configurable: true, get: () => {str(hidden).lower()}}});
        Object.defineProperty(document, 'visibilityState', {{configurable: true,
                                                            get: () => '{'hidden' if hidden else 'visible'}'}});
        document.dispatchEvent(new Event('visibilitychange'));""")


def hidden_page(g, shots):
    g.open()
    states = lambda: [e["state"] for e in g.trace() if e["ev"] == "engine"]  # noqa: E731
    set_hidden(g, True)
    g.b.wait_until(lambda: states()[-1:] == ["stopped"], 5, "the game in the background")
    check(any(e["ev"] == "music_pause" for e in g.trace()), "the music went on in the background")
    set_hidden(g, False)
    g.b.wait_until(lambda: states()[-1:] == ["started"], 5, "the game back in the foreground")
    g.home_again()
    g.wait_armed()
    g.press_into(g.tap, PLAY, "LevelScreen")


REFUSED = """Object.defineProperty(window, 'localStorage', {configurable: true,
    get: () => { throw new DOMException('The user denied permission', 'SecurityError'); }});"""
FULL = """Storage.prototype.setItem = function() {
    throw new DOMException('The quota has been exceeded', 'QuotaExceededError'); };"""


def storage_refused(g, shots):
    g.open(before=REFUSED)
    g.wait_log("the browser refuses to keep them")
    g.wait_armed()
    g.press_into(g.tap, PLAY, "LevelScreen")
    said = [line for line in g.logs() if line.startswith("settings:")]
    check(len(said) == 1, f"settings lines: {said}")


def storage_full(g, shots):
    g.open(before=FULL)
    g.wait_log("did not keep them (QuotaExceededError")
    g.wait_armed()
    g.press_into(g.tap, PLAY, "LevelScreen")
    said = [line for line in g.logs() if line.startswith("settings:")]
    check(len(said) == 1, f"settings lines: {said}")


def context_lost(g, shots):
    g.open()
    g.b.evaluate("""window.choresLose = (canvas.getContext('webgl') || canvas.getContext('experimental-webgl'))
                      .getExtension('WEBGL_lose_context'); choresLose.loseContext();""")
    g.wait_log("took the drawing context away")
    g.b.pump(1)
    g.b.evaluate("choresLose.restoreContext()")
    g.wait_log("the drawing context is back")
    g.wait_armed()
    g.b.pump(0.5)
    shot = os.path.join(shots or tempfile.gettempdir(), "restored.png")
    check(g.shot(shot) > 50, "the home screen is blank after the context came back")
    g.press_into(g.tap, PLAY, "LevelScreen")


def address_options(g, shots):
    g.open("start=MarketScene&seed=3", first="MarketScene")
    g.open("start=Nowhere")
    g.wait_log("start: unknown screen class 'Nowhere'; the home screen instead")
    # The back key on the home screen asks the host for its instance.
    g.b.key("Escape", 27)
    g.b.wait_until(lambda: any(e["ev"] == "host" and e["method"] == "getInstance" for e in g.trace()), 5,
                   "the home screen's host call: the game lost its host")


def damaged_pack(g, shots, build, source, root):
    """A copy of the page whose pack lacks the title picture and whose tap
    sound is not a sound."""
    pack = os.path.join(root, "damaged-assets")
    shutil.copytree(source, pack)
    os.remove(os.path.join(pack, "name.png"))
    with open(os.path.join(pack, "button.m4a"), "wb") as f:
        f.write(b"this is not a sound file\n" * 40)
    site = os.path.join(root, "damaged")
    os.mkdir(site)
    for f in ("index.html", "page.js", "chores.js", "chores.wasm"):
        shutil.copy(os.path.join(build, f), site)
    args = ["--preload", f"{pack}@/assets"]
    for font in glob.glob("/usr/share/fonts/*/*/ComicNeue-Bold.otf"):
        args += ["--preload", f"{font}@{font}"]
    packager = shutil.which("file_packager") or "/usr/share/emscripten/tools/file_packager"
    subprocess.run([packager, "pack.data", *args, "--js-output=pack.js"], cwd=site, check=True,
                   capture_output=True)
    g.base = g.base.replace("/game/", "/damaged/")
    g.open("seed=1&verbose")
    g.wait_console("sound does not decode: /assets/button.m4a")
    g.wait_console("missing image: name.png")
    g.wait_armed()
    shot = os.path.join(tempfile.gettempdir(), "damaged.png")
    check(g.shot(shot) > 50, "the home screen is blank with a picture missing")
    g.press_into(g.tap, PLAY, "LevelScreen")
    check(len(g.effects("button.m4a")) >= 1, "the tap's sound was not asked for")
    said = [line for line in g.b.console if "does not decode" in line]
    check(len(said) == 1, f"the damaged sound was reported {len(said)} times")


def main():
    args = sys.argv[1:]
    options = {"--shots": "", "--pack": os.path.join(REPO, "build/release/assets")}
    for name in options:
        if name in args:
            i = args.index(name)
            options[name] = os.path.abspath(args[i + 1])
            del args[i:i + 2]
    shots, source = options["--shots"], options["--pack"]
    if shots:
        os.makedirs(shots, exist_ok=True)
    if len(args) != 1:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = os.path.abspath(args[0])
    root = tempfile.mkdtemp(prefix="chores-web-test-")
    os.symlink(build, os.path.join(root, "game"))
    shot_dir = shots or root
    server = subprocess.Popen([sys.executable, os.path.join(REPO, "scripts/web/serve.py"), root, "0"],
                              stdout=subprocess.PIPE, text=True)
    passed, failed = 0, 0
    browser = None
    try:
        base = server.stdout.readline().strip()
        browser = Browser()
        cases = [("home_to_supermarket", home_to_supermarket), ("settings_kept", settings_kept),
                 ("hidden_page", hidden_page), ("storage_refused", storage_refused),
                 ("storage_full", storage_full), ("context_lost", context_lost),
                 ("address_options", address_options),
                 ("damaged_pack", lambda g, s: damaged_pack(g, s, build, source, root))]
        for name, case in cases:
            began = time.monotonic()
            try:
                case(Game(browser, base + "game/"), shot_dir)
                passed += 1
                print(f"ok    {name} ({time.monotonic() - began:.1f} s)", flush=True)
            except (Failure, DevToolsError, AssertionError, KeyError, TypeError) as e:
                failed += 1
                print(f"FAIL  {name}: {e}", flush=True)
                if not isinstance(e, (Failure, DevToolsError)):
                    traceback.print_exc()
                tail = browser.console[-15:]
                print("      last console lines:\n        " + "\n        ".join(tail), flush=True)
    finally:
        if browser:
            browser.close()
        server.terminate()
        server.wait()
        shutil.rmtree(root, ignore_errors=True)
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
