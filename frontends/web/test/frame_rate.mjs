// Frames per second of the page on each view, for bench/README.md: a phone viewport at three
// device pixels per CSS pixel, the CPU slowed four times through DevTools' CPU throttling (about
// a mid-range phone), two seconds per view counted by the page's own loop. "painted" is how
// many of those frames were painted: a frame that changes nothing is not.
//
// With --runs N each view is measured N times (a fresh page each time) and the median is
// given with the lowest and highest; --views picks some of the views (title,hall,turning,...).
// --warm S does what the view is measured doing for S seconds first (for the turning hall:
// each door's view has been painted once), at the same CPU.
//
//   node frame_rate.mjs --site build-web/site [--seconds 2] [--slowdown 4] [--dpr 3]
//                       [--runs 1] [--views turning,video] [--warm 0]
import fs from "node:fs";
import path from "node:path";

import { launchBrowser, serve } from "./harness.mjs";

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = path.resolve(option("--site", "build-web/site"));
const seconds = Number(option("--seconds", "2"));
const slowdown = Number(option("--slowdown", "4"));
const dpr = Number(option("--dpr", "3"));
const runs = Math.max(1, Number(option("--runs", "1")));
const only = option("--views", "").split(",").filter(Boolean);
const warm = Number(option("--warm", "0"));

async function tap(page, name) {
  const at = await page.evaluate((n) => window.fourDoors.tapTarget(n), name);
  if (!at) throw new Error("nothing to tap as " + name);
  await page.touchscreen.tap(at.x, at.y);
}

async function settle(page, s) {
  const from = await page.evaluate(() => window.fourDoors.gameTime());
  await page.waitForFunction((t) => window.fourDoors.gameTime() >= t, { polling: 50, timeout: 60000 }, from + s);
}

// Each view: how to reach it from the start, and what to do while it is measured.
const views = [
  ["title", "TitleScene", [], null],
  ["hall", "MainScene", [], null],
  ["turning", "MainScene", [], async (page, s) => {
    // A turn as soon as the last one ends, for the whole time.
    for (const end = Date.now() + s * 1000; Date.now() < end;) {
      const at = await page.evaluate(() => window.fourDoors.tapTarget("KaitenScript.RightButton"));
      if (at) await page.touchscreen.tap(at.x, at.y);
      await new Promise((r) => setTimeout(r, 50));
    }
  }],
  ["room", "MainScene", ["KaitenScript.RightButton", "KaitenScript.DoorsOpenButtonClick B", "BlueScript.InBlueClick"], null],
  ["menu", "MainScene", ["MenuScript.MenuButtonClick"], null],
  ["video", "MainScene", ["MenuScript.MenuButtonClick", "MenuScript.HintYesNoPanelOpenButton", "MenuScript.HintYesButton"], null],
];

// The median of the figures, with their range when there are several.
function summary(values) {
  const sorted = values.map((v) => Math.round(v)).sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return sorted.length > 1 ? `${median} (${sorted[0]}-${sorted[sorted.length - 1]})` : String(median);
}

// One view on a fresh page: frames run and painted per second while it is measured.
async function measure(scene, steps, during) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: dpr, isMobile: true, hasTouch: true });
    await page.goto(`${base}/?scene=${scene}&video-seconds=30`, { waitUntil: "load", timeout: 60000 });
    await page.waitForFunction(() => window.fourDoors && window.fourDoors.frames > 0, { timeout: 60000 });
    await settle(page, 1.2);
    for (const step of steps) {
      await tap(page, step);
      await settle(page, 1.2);
    }
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
    await new Promise((r) => setTimeout(r, 300));
    if (during && warm > 0) await during(page, warm);
    const before = await page.evaluate(() => [window.fourDoors.frames, window.fourDoors.paints, performance.now()]);
    if (during) await during(page, seconds);
    else await new Promise((r) => setTimeout(r, seconds * 1000));
    const after = await page.evaluate(() => [window.fourDoors.frames, window.fourDoors.paints, performance.now()]);
    const elapsed = (after[2] - before[2]) / 1000;
    return { fps: (after[0] - before[0]) / elapsed, painted: (after[1] - before[1]) / elapsed };
  } finally {
    await context.close();
  }
}

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}`;
const { browser, profile } = await launchBrowser();
try {
  console.log(`view      fps   painted  (CPU x${slowdown}, DPR ${dpr}, ${seconds} s each` + (warm > 0 ? ` after ${warm} s` : "") +
    (runs > 1 ? `, median (lowest-highest) of ${runs} runs)` : ")"));
  for (const [name, scene, steps, during] of views) {
    if (only.length && !only.includes(name)) continue;
    const fps = [], painted = [];
    for (let run = 0; run < runs; ++run) {
      const m = await measure(scene, steps, during);
      fps.push(m.fps);
      painted.push(m.painted);
    }
    console.log(`${name.padEnd(9)} ${summary(fps).padStart(3)}   ${summary(painted)}/s`);
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
