// The script time of each frame of a fresh page's first turn of the hall, for bench/README.md:
// a steadier figure than frames per second on a shared machine, whose slow spells make every
// frame slower alike. A phone viewport at three device pixels per CSS pixel, the CPU slowed
// four times through DevTools' CPU throttling, each run a fresh page: the screen painted ahead
// of, then a tap on the right arrow and the frames of the turn timed one by one (the page's
// own loop, and the module's frame within it).
//
//   node turn_frames.mjs --site build-web/site [--runs 5] [--slowdown 4] [--dpr 3]
import fs from "node:fs";
import path from "node:path";

import { launchBrowser, serve } from "./harness.mjs";

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = path.resolve(option("--site", "build-web/site"));
const runs = Math.max(1, Number(option("--runs", "5")));
const slowdown = Number(option("--slowdown", "4"));
const dpr = Number(option("--dpr", "3"));
const FRAME_MS = 1000 / 60;

function percentile(values, p) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] : 0;
}

// Times each call of the page's frame callbacks, and the module's frame within it.
function timeFrames() {
  const frames = window.__turnFrames = [];
  let module = 0;
  const moduleFrame = Module._fd_frame;
  Module._fd_frame = function (dt) {
    const start = performance.now();
    try { return moduleFrame(dt); } finally { module += performance.now() - start; }
  };
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => ask((now) => {
    module = 0;
    const start = performance.now();
    callback(now);
    frames.push({ at: now, ms: performance.now() - start, module, paints: window.fourDoors.paints });
  });
}

// One fresh page's first turn: its frames from the tap on, in order.
async function firstTurn() {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: dpr, isMobile: true, hasTouch: true });
    await page.goto(`${base}/?scene=MainScene`, { waitUntil: "load", timeout: 60000 });
    await page.waitForFunction(() => window.fourDoors && window.fourDoors.gameTime() >= 1.2, { polling: 50, timeout: 60000 });
    await page.waitForFunction(() => !window.fourDoors.paintingAhead, { polling: 50, timeout: 60000 });
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
    await new Promise((r) => setTimeout(r, 300));
    await page.evaluate(timeFrames);
    const [tapped, paints] = await page.evaluate(() => [performance.now(), window.fourDoors.paints]);
    const at = await page.evaluate(() => window.fourDoors.tapTarget("KaitenScript.RightButton"));
    if (!at) throw new Error("no arrow to turn the hall by");
    await page.touchscreen.tap(at.x, at.y);
    await new Promise((r) => setTimeout(r, 1800));
    const frames = await page.evaluate(() => window.__turnFrames);
    return { paints, frames: frames.filter((f) => f.at >= tapped && f.at < tapped + 1500) };
  } finally {
    await context.close();
  }
}

// A turn's figures, while the picture moves (from the tap's frame to the first that paints
// nothing: the painting of the still picture sharp is not the turn's): its first frame, the
// others, and the frames missed.
function figures({ paints, frames }) {
  const tap = frames.findIndex((f) => f.paints > paints);
  if (tap < 0) throw new Error("the tap painted nothing");
  let end = tap + 1;
  while (end < frames.length && frames[end].paints > frames[end - 1].paints) ++end;
  const first = frames[tap];
  const rest = frames.slice(tap + 1, end).map((f) => f.ms);
  let missed = 0;
  for (let i = Math.max(1, tap); i < end; ++i) missed += Math.max(0, Math.round((frames[i].at - frames[i - 1].at) / FRAME_MS) - 1);
  return { first: first.ms, firstModule: first.module, median: percentile(rest, 0.5), p90: percentile(rest, 0.9), max: Math.max(...rest), missed };
}

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}`;
const { browser, profile } = await launchBrowser();
try {
  console.log(`first turn's frames, script ms (CPU x${slowdown}, DPR ${dpr}): the tap's frame (the module's part), then the others' median, 90th percentile and most; frames missed while the picture moved`);
  const all = [];
  for (let run = 0; run < runs; ++run) {
    const f = figures(await firstTurn());
    all.push(f);
    console.log(`run ${run + 1}: ${f.first.toFixed(1)} (${f.firstModule.toFixed(1)}), then ${f.median.toFixed(1)} / ${f.p90.toFixed(1)} / ${f.max.toFixed(1)}; missed ${f.missed}`);
  }
  const m = (key) => percentile(all.map((f) => f[key]), 0.5).toFixed(1);
  console.log(`median: ${m("first")} (${m("firstModule")}), then ${m("median")} / ${m("p90")} / ${m("max")}; missed ${m("missed")}`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
