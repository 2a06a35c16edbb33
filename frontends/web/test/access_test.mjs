// The whole game played to the ending through the page's accessibility layer alone, as a
// screen reader's user plays it: the test reads only the accessibility tree (the DevTools
// protocol's full accessibility snapshot: the live region's words and the buttons' names)
// and presses buttons by name (focus, then Enter). No coordinates, no canvas pixels.
//
//   node access_test.mjs --site build-web/site --native build/fourdoors --content content
//
// Which name to press comes from tests/walkthrough/walkthrough.txt (docs/solution.md's way)
// played on a headless game beside the page: for each tap of the walkthrough, the name that
// the shadow's `describe` gives the tap area. Before each press the page must show the same
// words and the same buttons as the shadow, so both games are at the same step.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import readline from "node:readline";

import { launchBrowser, serve } from "./harness.mjs";

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = path.resolve(option("--site", "build-web/site"));
const native = option("--native", "build/fourdoors");
const contentDir = path.resolve(option("--content", "content"));
const script = path.resolve(option("--walkthrough", "tests/walkthrough/walkthrough.txt"));
const language = option("--lang", "en");
const STEP_MS = 20000;

// Every tap area of the content by the driver's name for its binding: the object paths.
function tapAreas() {
  const areas = new Map();
  function walk(obj, area, top) {
    const where = top ? area : area + "/" + obj.name;
    const tap = obj.tap;
    if (tap && tap.call) {
      let name = tap.call;
      if ("arg" in tap) name += " " + (typeof tap.arg === "boolean" ? JSON.stringify(tap.arg) : String(tap.arg));
      if (!areas.has(name)) areas.set(name, new Set());
      areas.get(name).add(where);
    }
    for (const child of obj.children || []) walk(child, area, false);
  }
  for (const scene of fs.readdirSync(contentDir)) {
    const index = path.join(contentDir, scene, "scene.json");
    if (!fs.existsSync(index)) continue;
    for (const file of JSON.parse(fs.readFileSync(index, "utf8")).areas) {
      const area = JSON.parse(fs.readFileSync(path.join(contentDir, scene, file), "utf8"));
      walk(area, area.name, true);
    }
  }
  return areas;
}

// The headless game beside the page: one command, one answer.
class Shadow {
  constructor() {
    this.dir = fs.mkdtempSync(path.join(os.tmpdir(), "fd-access-"));
    this.proc = spawn(native, ["--headless", "--ads", "no-fill", "--platform", "android", "--lang", language,
      "--save-dir", this.dir], { stdio: ["pipe", "pipe", "inherit"] });
    this.lines = readline.createInterface({ input: this.proc.stdout });
    this.waiting = [];
    this.lines.on("line", (l) => this.waiting.shift()(l));
  }
  ask(command) {
    return new Promise((resolve) => {
      this.waiting.push(resolve);
      this.proc.stdin.write(command + "\n");
    });
  }
  async describe() { return JSON.parse(await this.ask("describe")); }
  async close() {
    await this.ask("quit");
    fs.rmSync(this.dir, { recursive: true, force: true });
  }
}

// What the game's layer offers a screen reader now, from the accessibility tree only: the live
// region's words, and the buttons of the group beside it (the page's own buttons, such as the
// sound switch, are not the game's).
async function readTree(cdp) {
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const value = (n, key) => (n[key] && n[key].value) || "";
  const live = nodes.find((n) => (n.properties || []).some((p) => p.name === "live" && p.value.value === "polite") &&
    value(n, "role") !== "status" && n.parentId && byId.has(n.parentId) &&
    (byId.get(n.parentId).childIds || []).some((c) => byId.has(c) && value(byId.get(c), "role") === "group"));
  if (!live) return { words: "", buttons: [] };
  const texts = [];
  const collect = (m, into) => {
    into(m);
    for (const c of m.childIds || []) if (byId.has(c)) collect(byId.get(c), into);
  };
  collect(live, (m) => { if (value(m, "role") === "StaticText") texts.push(value(m, "name")); });
  const group = byId.get(byId.get(live.parentId).childIds.find((c) => byId.has(c) && value(byId.get(c), "role") === "group"));
  const buttons = [];
  collect(group, (m) => {
    if (value(m, "role") !== "button" || m.ignored) return;
    const focused = (m.properties || []).some((p) => p.name === "focused" && p.value.value);
    buttons.push({ name: value(m, "name"), node: m.backendDOMNodeId, focused });
  });
  return { words: texts.join(""), buttons };
}

function sameScreen(tree, d) {
  return tree.words === d.text && tree.buttons.length === d.controls.length &&
    tree.buttons.every((b, i) => b.name === d.controls[i].name);
}

// The title's language control, by name: the choice is kept beside the save and the next
// visit (with no ?lang=) is in that language, its words and the page's own.
async function languageIsKept(page, cdp, base) {
  const firstButton = async (want) => {
    const until = Date.now() + STEP_MS;
    for (;;) {
      const tree = await readTree(cdp);
      if (tree.buttons.length && tree.buttons[0].name === want) return tree;
      if (Date.now() > until) throw new Error(`the first control is not ${want}: ${JSON.stringify(tree)}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  };
  await page.goto(`${base}/__blank`, { waitUntil: "load" });
  await page.evaluate(() => localStorage.clear());
  await page.goto(`${base}/?lang=en`, { waitUntil: "load" });
  const tree = await firstButton("Start");
  await cdp.send("DOM.focus", { backendNodeId: tree.buttons.find((b) => b.name === "日本語").node });
  await page.keyboard.press("Enter");
  await firstButton("はじめる");
  await page.goto(`${base}/`, { waitUntil: "load" });
  await firstButton("はじめる");
  const lang = await page.evaluate(() => document.documentElement.lang);
  if (lang !== "ja") throw new Error("the page's language is " + lang);
}

async function main() {
  const areas = tapAreas();
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const { browser, profile } = await launchBrowser();
  const shadow = new Shadow();
  let failure = null, step = "";
  try {
    const page = await browser.newPage();
    page.setDefaultTimeout(STEP_MS);
    const cdp = await page.createCDPSession();
    await cdp.send("Accessibility.enable");
    await page.goto(`${base}/__blank`, { waitUntil: "load" });
    await page.evaluate(() => localStorage.clear());
    await page.goto(`${base}/?ads=no-fill&lang=${language}`, { waitUntil: "load" });

    // Presses the button of that name in the page once the page shows what the shadow shows,
    // then the same control in the shadow.
    let lastWords = null;
    const press = async (d, name) => {
      const until = Date.now() + STEP_MS;
      for (;;) {
        const tree = await readTree(cdp);
        if (sameScreen(tree, d)) {
          // A new view puts the focus on its first control.
          if (tree.words !== lastWords && tree.buttons.length && !tree.buttons[0].focused)
            throw new Error("the new view's first control has no focus: " + JSON.stringify(tree));
          lastWords = tree.words;
          // The button may go between the reading and the focus (the page moves on): read again.
          const button = tree.buttons.find((b) => b.name === name);
          const focused = await cdp.send("DOM.focus", { backendNodeId: button.node }).then(() => true, () => false);
          if (focused) break;
        }
        if (Date.now() > until)
          throw new Error(`the page does not show what the game shows:\n  page: ${JSON.stringify(tree)}\n  game: ${JSON.stringify(d)}`);
        await new Promise((r) => setTimeout(r, 50));
      }
      await page.keyboard.press("Enter");
      // The press is a tap in the page's next frame: give it a few before the next one, as a
      // player's fingers would.
      await new Promise((r) => setTimeout(r, 120));
      const control = d.controls.find((c) => c.name === name);
      const answer = await shadow.ask("tap-object " + control.object);
      if (answer !== "ok") throw new Error(`the game refused ${control.object}: ${answer}`);
    };
    // A walkthrough tap, as soon as the game offers it (fades and covers end on their own).
    // The game is let settle first (its words the same for a while), as the page will, so that
    // the page is compared with where the game rests and not with a moment it passes.
    const tap = async (binding) => {
      const paths = areas.get(binding) || new Set();
      let before = "";
      for (let tries = 0; tries < 120; ++tries) {
        const d = await shadow.describe();
        const now = JSON.stringify(d);
        const c = d.controls.find((x) => paths.has(x.object));
        if (c && now === before) return press(d, c.name);
        before = now;
        await shadow.ask("wait 0.15");
      }
      throw new Error("the game never offers " + binding);
    };
    const wait = async (seconds) => {
      await shadow.ask("wait " + seconds);
      await new Promise((r) => setTimeout(r, seconds * 1000));
    };
    const shows = async (object) => JSON.parse(await shadow.ask("shown")).includes(object);

    const go = async (tag) => {
      const tags = "RBYG", rooms = ["Red", "Blue", "Yellow", "Green"];
      const at = tags.indexOf(tag);
      const basho = JSON.parse(await shadow.ask("state")).KaitenScript.Basho;
      const turns = (at + 1 - basho + 4) % 4;
      for (let i = 0; i < (turns === 3 ? 1 : turns); ++i)
        await tap(turns === 3 ? "KaitenScript.LeftButton" : "KaitenScript.RightButton");
      const room = rooms[at];
      if (!(await shows(`Hall/${room}OpenObject`))) await tap("KaitenScript.DoorsOpenButtonClick " + tag);
      await tap(`${room}Script.In${room}Click`);
    };
    const hint = async () => {
      await tap("MenuScript.MenuButtonClick");
      await tap("MenuScript.HintYesNoPanelOpenButton");
      if (await shows("Menu/AdYesNoPanel")) {
        await tap("MenuScript.HintYesButton");
        await wait(1.5);
      }
      await tap("MenuScript.HintCloseButtonClick");
      await tap("MenuScript.MenuButtonClick");
    };

    await wait(1);
    await tap("TitleEndScript.NextScene");
    await wait(1);
    const lines = fs.readFileSync(script, "utf8").split("\n");
    for (let i = 0; i < lines.length; ++i) {
      const text = lines[i].trim();
      if (!text || text.startsWith("#")) continue;
      step = `walkthrough.txt:${i + 1}: ${text}`;
      const [verb, arg] = text.split(/\s+/);
      if (verb === "go") await go(arg);
      else if (verb === "hint") await hint();
      else if (verb === "tap") await tap(text.slice(4));
      else if (verb === "wait") await wait(Number(arg));
      else if (verb === "scene" && (await shadow.ask("scene")) !== arg) throw new Error("the game is not in " + arg);
    }
    // The page has reached the ending too: the same words as the game, from the tree alone.
    const end = await shadow.describe();
    const until = Date.now() + STEP_MS;
    while (!sameScreen(await readTree(cdp), end)) {
      if (Date.now() > until) throw new Error("the page did not reach the ending");
      await new Promise((r) => setTimeout(r, 50));
    }
    if ((await shadow.ask("scene")) !== "EndScene") throw new Error("the game did not end");

    step = "the language";
    await languageIsKept(page, cdp, base);
  } catch (e) {
    failure = `${step}: ${e && e.message ? e.message : e}`;
  } finally {
    await shadow.close().catch(() => {});
    await browser.close().catch(() => {});
    await new Promise((r) => server.close(r));
    server.closeAllConnections && server.closeAllConnections();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failure) {
    console.log(`FAILED   the whole game through the accessibility layer (${language}): ${failure}`);
    process.exit(1);
  }
  console.log(`ok       the whole game through the accessibility layer alone (${language})`);
}

main().catch((e) => {
  console.log("FAILED   " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
