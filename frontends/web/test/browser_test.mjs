// The web page in a real browser: Debian's Chromium, headless, as a portrait phone with a touch
// screen, driven by puppeteer-core. The page is served from a local server on a free port of
// 127.0.0.1 that lives and dies with this process; nothing is fetched from anywhere else.
//
//   node browser_test.mjs --site build-web/site [--native build/fourdoors] [--content content]
//                         [--shots DIR] [--dpr RATIO]
//
// Taps go where the game says its tap areas lie (window.fourDoors.tapTarget), by touch. Each
// screen is checked against the desktop window's screenshot of the same moment (--native:
// the window's --screenshot with the same driver commands), point by point over a grid.
// Prints one line per check and "web: N passed, N failed[, N skipped]"; exit code 1 on any
// failure.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

import { hooks, launchBrowser, serve } from "./harness.mjs";

const REF_W = 1080, REF_H = 1920;
const SAVE_KEY = "fourdoors/prefs.json";
const STEP_MS = 20000;  // the longest any single wait may take
// A portrait phone with a touch screen and a high-DPI display (--dpr changes the ratio).
const VIEWPORT = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const USER_AGENT =
  "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
  "Chrome/120.0 Mobile Safari/537.36";

// --- options ----------------------------------------------------------------------------
function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = path.resolve(option("--site", "build-web/site"));
const native = option("--native", "");  // the desktop build, with its window
const contentDir = path.resolve(option("--content", "content"));
const shotsDir = option("--shots", "");  // keeps the page's screenshots there
const failuresDir = option("--failures", "");  // keeps what a failed comparison compared there
VIEWPORT.deviceScaleFactor = Number(option("--dpr", VIEWPORT.deviceScaleFactor));

// --- PNG pictures -----------------------------------------------------------------------
// Encodes an RGBA picture as PNG (unfiltered rows), to keep what a failed check compared.
function encodePng(width, height, rgba) {
  const chunk = (kind, body) => {
    const head = Buffer.alloc(4);
    head.writeUInt32BE(body.length);
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(zlib.crc32(Buffer.concat([Buffer.from(kind, "ascii"), body])) >>> 0);
    return Buffer.concat([head, Buffer.from(kind, "ascii"), body, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const rows = [];
  for (let y = 0; y < height; ++y) rows.push(Buffer.from([0]), rgba.subarray(y * width * 4, (y + 1) * width * 4));
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(Buffer.concat(rows))), chunk("IEND", Buffer.alloc(0))]);
}

// Decodes the 8-bit RGB / RGBA, non-interlaced PNGs that Chromium and SDL write.
function decodePng(buffer) {
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buffer.length) {
    const len = buffer.readUInt32BE(pos);
    const kind = buffer.toString("ascii", pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + len);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (type !== 2 && type !== 6))
        throw new Error("unsupported PNG: depth " + body[8] + ", colour type " + type);
    } else if (kind === "IDAT") {
      idat.push(body);
    }
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = px.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? px.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? row[x - bpp] : 0, b = up[x], c = x >= bpp ? up[x - bpp] : 0;
      let v = src[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[x] = v & 255;
    }
  }
  return { width, height, bpp, px };
}

// A screenshot seen in reference units: the game area where the page placed it (area: its
// scale and top left in the screenshot's pixels), or letterboxed in the middle as the window
// fits it.
function picture(buffer, area) {
  const png = decodePng(buffer);
  const scale = area ? area.scale : Math.min(png.width / REF_W, png.height / REF_H);
  const ox = area ? area.x : Math.floor((png.width - REF_W * scale) / 2);
  const oy = area ? area.y : Math.floor((png.height - REF_H * scale) / 2);
  return {
    ...png,
    ref(rx, ry) {
      const x = Math.min(png.width - 1, Math.floor(ox + rx * scale));
      const y = Math.min(png.height - 1, Math.floor(oy + ry * scale));
      const i = y * png.width * png.bpp + x * png.bpp;
      return [png.px[i], png.px[i + 1], png.px[i + 2]];
    },
  };
}

const near = (a, b, tol) => Math.abs(a[0] - b[0]) <= tol && Math.abs(a[1] - b[1]) <= tol && Math.abs(a[2] - b[2]) <= tol;
const hex = (c) => "#" + c.map((v) => v.toString(16).padStart(2, "0")).join("");

// The share of grid points (every 40 units) where two pictures show the same colour.
function likeness(a, b, region = { x: 0, y: 0, w: REF_W, h: REF_H }) {
  let same = 0, all = 0;
  for (let y = region.y + 20; y < region.y + region.h; y += 40)
    for (let x = region.x + 20; x < region.x + region.w; x += 40) {
      ++all;
      if (near(a.ref(x, y), b.ref(x, y), 40)) ++same;
    }
  return same / all;
}

// --- the desktop window's screenshot of the same moment ---------------------------------
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "fd-web-test-"));

const windowShots = new Map();

function windowShot(name, save, commands, after, platform = "android") {
  if (windowShots.has(name)) return windowShots.get(name);
  const dir = path.join(scratch, "native-" + name);
  fs.mkdirSync(path.join(dir, "save"), { recursive: true });
  if (save) fs.writeFileSync(path.join(dir, "save", "prefs.json"), save);
  fs.writeFileSync(path.join(dir, "script.txt"), commands.join("\n") + "\n");
  const out = path.join(dir, "shot.png");
  const run = spawnSync(native, [
    "--scene", "MainScene", "--save-dir", path.join(dir, "save"), "--script", path.join(dir, "script.txt"),
    "--screenshot", out, "--after", String(after), "--content", contentDir, "--platform", platform,
  ], { env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" }, timeout: 60000, encoding: "utf8" });
  if (run.status !== 0) throw new Error("the window's screenshot failed: " + (run.stderr || run.error));
  const errors = run.stdout.split("\n").filter((l) => l.startsWith("error:"));
  if (errors.length) throw new Error("the window's script: " + errors.join("; "));
  const pic = picture(fs.readFileSync(out));
  windowShots.set(name, pic);
  return pic;
}

// --- checks -------------------------------------------------------------------------------
const results = { passed: 0, failed: 0, skipped: 0 };

let checking = "";  // the check running, which the problems it meets are told with

async function check(name, body) {
  const started = Date.now();
  checking = name;
  try {
    const skipped = await body();
    if (typeof skipped === "string") {
      ++results.skipped;
      console.log(`skipped  ${name}: ${skipped}`);
    } else {
      ++results.passed;
      console.log(`ok       ${name} (${Date.now() - started} ms)`);
    }
  } catch (e) {
    ++results.failed;
    console.log(`FAILED   ${name}: ${e && e.message ? e.message : e}`);
  }
}

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// --- the browser --------------------------------------------------------------------------
const problems = [];  // console errors, page errors and failed requests of the whole run
function problem(what) {
  problems.push(`${what} (during "${checking}")`);
}
let expectedWarnings = [];

async function openPage(browser, base) {
  const page = await browser.newPage();
  await page.setUserAgent(USER_AGENT);
  await page.setViewport(VIEWPORT);
  page.setDefaultTimeout(STEP_MS);
  page.on("console", (m) => {
    if (m.type() === "error") problem("console: " + m.text());
    if (m.type() === "warn" || m.type() === "warning") expectedWarnings.push(m.text());
  });
  page.on("pageerror", (e) => problem("page error: " + (e && e.message ? e.message : e)));
  page.on("requestfailed", (r) => {
    // The service worker's own downloads of the build ("other"), cut short when a check leaves
    // the page before they end, are no fault: the worker tries again on the next visit.
    const why = (r.failure() || {}).errorText;
    if (why === "net::ERR_ABORTED" && r.resourceType() === "other") return;
    problem("request failed: " + r.url() + " (" + r.resourceType() + ") " + why);
  });
  page.on("response", (r) => { if (r.status() >= 400) problem("HTTP " + r.status() + ": " + r.url()); });
  page.base = base;
  return page;
}

async function prepareStorage(page, entries) {
  await page.goto(page.base + "/__blank", { waitUntil: "load" });
  await page.evaluate((items) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
  }, entries);
}

async function startGame(page, query = "scene=MainScene") {
  await page.goto(page.base + "/?" + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.fourDoors &&
    (window.fourDoors.frames > 0 || window.fourDoors.paused() || window.fourDoors.error));
  const error = await page.evaluate(() => window.fourDoors.error);
  expect(!error, "the game did not start: " + error);
}

// Waits until the game has run that many more seconds of game time.
async function runFor(page, seconds) {
  const from = await page.evaluate(() => window.fourDoors.gameTime());
  await page.waitForFunction((t) => window.fourDoors.gameTime() >= t, { polling: 20 }, from + seconds);
}

async function tap(page, name) {
  const at = await page.evaluate((n) => window.fourDoors.tapTarget(n), name);
  expect(at, `nothing to tap as ${name}`);
  await page.touchscreen.tap(at.x, at.y);
  // The tap is run by the next frame; wait for two.
  const frames = await page.evaluate(() => window.fourDoors.frames);
  await page.waitForFunction((f) => window.fourDoors.frames >= f + 2, { polling: 10 }, frames);
}

async function shot(page, name) {
  const area = await page.evaluate(() => window.fourDoors.gameArea());
  const buffer = await page.screenshot({ type: "png" });
  if (shotsDir) {
    fs.mkdirSync(shotsDir, { recursive: true });
    fs.writeFileSync(path.join(shotsDir, name + ".png"), buffer);
  }
  return picture(buffer, area);
}

// The page's screen looks like the window's of the same moment: at least 90% of the points.
function looksLikeWindow(pic, win, what, region) {
  const share = likeness(pic, win, region);
  if (process.env.FD_WEB_TEST_VERBOSE) console.log(`         ${what}: ${(share * 100).toFixed(1)}% alike`);
  expect(share >= 0.9, `${what}: only ${(share * 100).toFixed(1)}% of the points look as in the window`);
}

// Where the window's picture changed from `before` to `want` (points every 20 units), the
// page shows what the window shows now, at 80% of those points at least.
function showsChange(pic, want, before, what) {
  let differ = 0, match = 0;
  for (let y = 10; y < REF_H; y += 20)
    for (let x = 10; x < REF_W; x += 20) {
      if (near(want.ref(x, y), before.ref(x, y), 40)) continue;
      ++differ;
      if (near(pic.ref(x, y), want.ref(x, y), 40)) ++match;
    }
  if (process.env.FD_WEB_TEST_VERBOSE) console.log(`         ${what}: ${match} of ${differ} changed points`);
  expect(differ >= 10, `${what}: the window shows no change to look for`);
  expect(match >= 0.8 * differ, `${what}: the page shows only ${match} of the ${differ} points that changed in the window`);
}

// A server hook (hooks.before) that answers the requests for `pathname` with answer(res)
// instead of the file; others are served as they are.
function answerFor(pathname, answer) {
  return (req, res, url) => {
    if (url.pathname !== pathname) return false;
    answer(res);
    return true;
  };
}

// Bytes sent as they are, of no particular type.
function sendBytes(res, bytes) {
  res.writeHead(200, { "content-type": "application/octet-stream", "cache-control": "no-store" });
  res.end(bytes);
}

// Holds the page's game loop after the frame it runs next: that frame's picture stays on the
// screen, and its draw list in the module, until releaseLoop.
async function holdLoop(page) {
  await page.evaluate(() => new Promise((done) => {
    const run = window.requestAnimationFrame.bind(window);
    window.fdHeld = { run, frames: [] };
    window.requestAnimationFrame = (f) => window.fdHeld.frames.push(f);
    run(() => run(done));  // the frame asked for before the hold has run and parked its next
  }));
}

async function releaseLoop(page) {
  await page.evaluate(() => {
    const held = window.fdHeld;
    window.requestAnimationFrame = held.run;
    held.frames.forEach((f) => held.run(f));
  });
}

// The module's draw list now, painted by the page's own painter straight onto a canvas at
// `density` canvas pixels per CSS pixel, with the screen's edges drawn out: what the screen
// should show for it. RGBA rows of width x height.
async function paintedDirectly(page, density) {
  const got = await page.evaluate((density) => {
    const M = window.Module, game = document.getElementById("game"), box = window.fourDoors.gameArea();
    const k = Math.min(1, density * game.clientWidth / game.width);
    const c = document.createElement("canvas");
    c.width = Math.round(game.width * k);
    c.height = Math.round(game.height * k);
    const texts = [];
    for (let i = 0; i < M._fd_text_count(); ++i) texts.push(M.UTF8ToString(M._fd_text(i)));
    const p = M._fd_draw_data() >> 2;
    new FourDoorsPainter(c).paint(M.HEAPF32.subarray(p, p + M._fd_draw_length()), texts,
      { scale: box.scale * k, x: box.x * k, y: box.y * k, w: box.w * k, h: box.h * k });
    const px = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let bin = "";
    for (let i = 0; i < px.length; i += 0x8000) bin += String.fromCharCode.apply(null, px.subarray(i, i + 0x8000));
    return { width: c.width, height: c.height, rgba: btoa(bin) };
  }, density);
  return { width: got.width, height: got.height, px: Buffer.from(got.rgba, "base64") };
}

// The screenshot (PNG) of a moving picture shows the frame's draw list as the painter paints it
// directly, light: at least 98% of the game area's pixels, and of the bars around it, which
// take the game's outermost rows or columns. A moving layer lies on whole light pixels, so
// the picture may be half a pixel off where it is drawn; stretched over a bar, the edge's
// neighbour then fills it (the edge of a door that meets the game's edge, say), and so a bar
// pixel may be the colour of the edge or of the row or column next to it. With --failures, a
// failure keeps both pictures there.
async function expectShownAsDrawn(page, screenshot, what) {
  const want = await paintedDirectly(page, 1);
  const area = await page.evaluate(() => window.fourDoors.gameArea());
  const share = lightShares(decodePng(screenshot), want, area, 32);
  if (process.env.FD_WEB_TEST_VERBOSE) {
    console.log(`         ${what}: ${(share.game * 100).toFixed(2)}% alike, bars ${(share.bars * 100).toFixed(2)}%`);
  }
  const fine = share.game >= 0.98 && share.bars >= 0.98;
  if (!fine && failuresDir) {
    fs.mkdirSync(failuresDir, { recursive: true });
    const name = what.replace(/[^A-Za-z0-9.]+/g, "-");
    fs.writeFileSync(path.join(failuresDir, name + "-seen.png"), screenshot);
    fs.writeFileSync(path.join(failuresDir, name + "-drawn.png"), encodePng(want.width, want.height, want.px));
  }
  expect(fine, `${what}: only ${(share.game * 100).toFixed(2)}% of the game's pixels and ` +
    `${(share.bars * 100).toFixed(2)}% of the bars' are as the frame draws them` +
    (failuresDir ? ` (both pictures kept in ${failuresDir})` : ""));
}

// The shares of the pixels of `want` (RGBA) that the screenshot shows in the same colour,
// {game, bars}: those inside the game area (`area`, in screenshot pixels) and those beyond
// it, where a bar pixel may also take the colour one row or column inwards or outwards of the
// edge it is drawn from. Each pixel of `want` is looked at in the middle of the screen pixels
// it covers.
function lightShares(png, want, area, tol) {
  const kx = png.width / want.width, ky = png.height / want.height;
  const x0 = Math.ceil(area.x / kx), x1 = Math.floor((area.x + area.w) / kx) - 1;
  const y0 = Math.ceil(area.y / ky), y1 = Math.floor((area.y + area.h) / ky) - 1;
  const wanted = (x, y, seen) => {
    if (x < 0 || y < 0 || x >= want.width || y >= want.height) return false;
    const i = (y * want.width + x) * 4;
    return near(seen, [want.px[i], want.px[i + 1], want.px[i + 2]], tol);
  };
  const game = { same: 0, all: 0 }, bars = { same: 0, all: 0 }, steps = [-1, 0, 1];
  for (let y = 0; y < want.height; ++y)
    for (let x = 0; x < want.width; ++x) {
      const j = (Math.floor((y + 0.5) * ky) * png.width + Math.floor((x + 0.5) * kx)) * png.bpp;
      const seen = [png.px[j], png.px[j + 1], png.px[j + 2]];
      const ex = Math.min(x1, Math.max(x0, x)), ey = Math.min(y1, Math.max(y0, y));
      if (ex === x && ey === y) {
        ++game.all;
        if (wanted(x, y, seen)) ++game.same;
        continue;
      }
      ++bars.all;
      if (steps.some((dx) => steps.some((dy) => wanted(ex + (ex === x ? 0 : dx), ey + (ey === y ? 0 : dy), seen)))) ++bars.same;
    }
  return { game: game.same / Math.max(1, game.all), bars: bars.same / Math.max(1, bars.all) };
}

// The share of the pixels of `want` (RGBA) that the screenshot shows in the same colour; each
// pixel of `want` is looked at in the middle of the screen pixels it covers.
function sameShare(png, want, tol) {
  const kx = png.width / want.width, ky = png.height / want.height;
  let same = 0;
  for (let y = 0; y < want.height; ++y)
    for (let x = 0; x < want.width; ++x) {
      const i = (y * want.width + x) * 4;
      const j = (Math.floor((y + 0.5) * ky) * png.width + Math.floor((x + 0.5) * kx)) * png.bpp;
      if (near([png.px[j], png.px[j + 1], png.px[j + 2]], [want.px[i], want.px[i + 1], want.px[i + 2]], tol)) ++same;
    }
  return same / (want.width * want.height);
}

// Round the hall once more, then holds the last frame of a turn, laid from what earlier turns
// painted (the strip of doors, the labels that come back), before it is painted sharp, and
// compares it with the frame's draw list painted directly.
async function laterTurnEndsAsDrawn(page, what) {
  const turnEnded = () => page.waitForFunction(() => window.fourDoors.tapTarget("KaitenScript.RightButton"), { polling: "raf", timeout: 10000 });
  for (let turn = 0; turn < 4; ++turn) {
    await tap(page, "KaitenScript.RightButton");
    await runFor(page, 0.2);
    await turnEnded();
  }
  await tap(page, "KaitenScript.RightButton");
  await runFor(page, 0.2);
  await turnEnded();
  await holdLoop(page);
  try {
    const light = await page.$eval("#moving", (v) => getComputedStyle(v).display !== "none");
    expect(light, `${what}: the end of a later turn is not painted light`);
    await expectShownAsDrawn(page, await page.screenshot({ type: "png" }), `${what}, the end of a later turn`);
  } finally {
    await releaseLoop(page);
  }
  await runFor(page, 1.2);
}

// The game area's edges meet the bars drawn out of them without a seam: along each edge that
// has a bar beyond it, no line of pixels is darker than the pixels a few rows out on both
// sides. `area`: the game area in device pixels.
function expectNoSeam(img, area, what) {
  const brightness = (x, y) => {
    const i = (y * img.width + x) * img.bpp;
    return img.px[i] + img.px[i + 1] + img.px[i + 2];
  };
  const edges = [];
  if (area.y > 8) edges.push({ across: "rows", at: Math.round(area.y) });
  if (area.y + area.h < img.height - 8) edges.push({ across: "rows", at: Math.round(area.y + area.h) });
  if (area.x > 8) edges.push({ across: "columns", at: Math.round(area.x) });
  if (area.x + area.w < img.width - 8) edges.push({ across: "columns", at: Math.round(area.x + area.w) });
  for (const edge of edges) {
    for (let k = 1; k < 8; ++k) {
      const t = edge.across === "rows" ? Math.round(area.x + area.w * k / 8) : Math.round(area.y + area.h * k / 8);
      const at = (d) => (edge.across === "rows" ? brightness(t, edge.at + d) : brightness(edge.at + d, t));
      const beside = Math.min(at(-6), at(6));
      for (let d = -4; d <= 4; ++d) {
        expect(at(d) >= beside - 24, `${what}: a dark line along the game's edge (${edge.across} at ${edge.at + d}, ${t}): ${at(d)} against ${beside} beside it`);
      }
    }
  }
}

// A later turn, watched frame by frame: the pressed arrow, which changes at every frame of its
// animation, is shown by one element at its place throughout. Elements come into the picture
// where the view changes (the turn's first frames and its last), not at every frame of an
// animation, which would cost the browser a restyle and a new layer each time.
async function animationKeepsItsElement(page, what) {
  await page.evaluate(() => {
    const area = document.getElementById("moving").firstChild;
    const watch = window.fdWatch = { frame: 0, added: {}, run: true };
    const tick = () => {
      watch.frame++;
      if (watch.run) window.requestAnimationFrame(tick);
    };
    window.requestAnimationFrame(tick);
    watch.observer = new MutationObserver((changes) => {
      for (const c of changes) watch.added[watch.frame] = (watch.added[watch.frame] || 0) + c.addedNodes.length;
    });
    watch.observer.observe(area, { childList: true });
  });
  await tap(page, "KaitenScript.RightButton");
  await runFor(page, 0.2);
  await page.waitForFunction(() => window.fourDoors.tapTarget("KaitenScript.RightButton"), { polling: "raf", timeout: 10000 });
  const added = await page.evaluate(() => {
    const watch = window.fdWatch;
    watch.run = false;
    watch.observer.disconnect();
    return watch.added;
  });
  const frames = Object.keys(added).map(Number).filter((f) => added[f] > 0).sort((a, b) => a - b);
  let longest = 0;
  for (let i = 0, run = 0; i < frames.length; ++i) {
    run = i > 0 && frames[i] === frames[i - 1] + 1 ? run + 1 : 1;
    longest = Math.max(longest, run);
  }
  if (process.env.FD_WEB_TEST_VERBOSE) console.log(`         ${what}, a later turn: elements added at frames ${frames.map((f) => f + ":" + added[f]).join(" ")}`);
  expect(longest <= 3, `${what}: elements were added to the picture in ${longest} frames one after the other (${JSON.stringify(added)})`);
  await runFor(page, 1.2);
}

async function storedSave(page) {
  return page.evaluate((k) => localStorage.getItem(k), SAVE_KEY);
}

async function main() {
  if (!fs.existsSync(path.join(site, "fourdoors.wasm"))) throw new Error("no page built in " + site);
  if (!native || !fs.existsSync(native)) throw new Error("--native: no desktop build to compare with");

  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}`;
  const { browser, profile } = await launchBrowser();
  try {
    await run(browser, base);
  } finally {
    await browser.close().catch(() => {});
    await new Promise((r) => server.close(r));
    server.closeAllConnections && server.closeAllConnections();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function run(browser, base) {
  let page = await openPage(browser, base);

  await check("the page fills a portrait phone screen, sharp, and does not scroll", async () => {
    await prepareStorage(page, {});
    await startGame(page);
    const m = await page.evaluate(() => {
      const c = document.getElementById("game");
      return {
        canvas: [c.width, c.height], css: [c.clientWidth, c.clientHeight], dpr: devicePixelRatio,
        scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
        view: [innerWidth, innerHeight], select: getComputedStyle(document.body).userSelect,
        touch: getComputedStyle(c).touchAction,
      };
    });
    expect(m.canvas[0] === Math.round(m.css[0] * m.dpr) && m.canvas[1] === Math.round(m.css[1] * m.dpr),
      `the canvas has ${m.canvas} pixels for ${m.css} CSS pixels at ${m.dpr}x`);
    expect(m.css[0] === m.view[0] && m.css[1] === m.view[1], `the canvas is ${m.css}, the screen ${m.view}`);
    expect(m.scroll[0] <= m.view[0] && m.scroll[1] <= m.view[1], `the page scrolls: ${m.scroll}`);
    expect(m.select === "none" && m.touch === "none", `selection ${m.select}, touch action ${m.touch}`);
  });

  await check("the first tap's own sound plays, under the phone's autoplay rule", async () => {
    // Puppeteer's own evaluations count as the player's gesture: this page is read without.
    const probe = await page.createCDPSession();
    const read = async (expression) => {
      const r = await probe.send("Runtime.evaluate", { expression, returnByValue: true, userGesture: false });
      return r.result.value;
    };
    const until = async (expression, what) => {
      for (const end = Date.now() + STEP_MS; Date.now() < end; await new Promise((r) => setTimeout(r, 20)))
        if (await read(expression)) return;
      throw new Error("timed out waiting for " + what);
    };
    await page.goto(page.base + "/?scene=MainScene", { waitUntil: "load" });
    await until("window.fourDoors && window.fourDoors.gameTime() > 1", "the game to run");
    expect(!(await read("navigator.userActivation.hasBeenActive")), "the page had a gesture before the tap");
    // The context is made ahead, in idle time, and waits for the tap suspended.
    await until("window.fourDoors.audioState() !== 'none'", "the audio context to be made ahead of the first tap");
    const before = await read("window.fourDoors.audioState()");
    expect(before === "suspended", `before any tap the audio is ${before}`);
    // The hall's sounds are synthesised while it waits, so the tap's frame only starts one.
    await until("window.fourDoors.soundsAhead > 0 && window.fourDoors.soundsAhead >= window.Module._fd_scene_sound_count()",
      "the hall's sounds to be synthesised ahead");
    const at = await read("JSON.stringify(window.fourDoors.tapTarget('KaitenScript.RightButton'))");
    expect(at && at !== "null", "the turn button cannot be tapped");
    const { x, y } = JSON.parse(at);
    await probe.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    await probe.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await until("window.fourDoors.soundsStarted > 0 || window.fourDoors.gameTime() > 3", "a sound");
    await new Promise((r) => setTimeout(r, 300));
    const [started, state, atPlay] = await read("[window.fourDoors.soundsStarted, window.fourDoors.audioState(), window.fourDoors.soundsAtPlay]");
    await probe.detach();
    expect(started > 0 && state === "running", `after the first tap: ${started} sounds started, the audio is ${state}`);
    expect(atPlay === 0, `${atPlay} of the first tap's sounds were synthesised as they played`);
    await startGame(page);  // back to the hall as it starts, for the checks that follow
  });

  const hall = ["wait 1"];
  const turned = [...hall, "tap KaitenScript.RightButton", "wait 1"];
  const opened = [...turned, "tap KaitenScript.DoorsOpenButtonClick B", "wait 1"];
  const entered = [...opened, "tap BlueScript.InBlueClick", "wait 1.5"];

  await check("the hall is drawn as in the window", async () => {
    await runFor(page, 1.2);
    const pic = await shot(page, "web-hall");
    looksLikeWindow(pic, windowShot("hall", "", hall, 0.2), "the hall");
  });

  await check("a still screen is not painted again, nor its words read at every frame", async () => {
    const count = () => page.evaluate(() => [window.fourDoors.frames, window.fourDoors.paints, window.fourDoors.describes, performance.now()]);
    const before = await count();
    await runFor(page, 0.5);
    const after = await count();
    const frames = after[0] - before[0];
    expect(frames >= 10, `only ${frames} frames ran`);
    expect(after[1] === before[1], `the still hall was painted ${after[1] - before[1]} times in ${frames} frames`);
    // once a quarter of a second (a read may fall at either end)
    const reads = after[2] - before[2], most = Math.floor((after[3] - before[3]) / 250) + 2;
    expect(reads <= most, `the still hall's words were read ${reads} times in ${frames} frames`);
  });

  await check("a tap on the turn button turns the hall to the next door", async () => {
    await tap(page, "KaitenScript.RightButton");
    await runFor(page, 1.0);
    const pic = await shot(page, "web-turned");
    const win = windowShot("turned", "", turned, 0);
    looksLikeWindow(pic, win, "the turned hall");
    showsChange(pic, win, windowShot("hall", "", hall, 0.2), "the turn");
  });

  await check("a turn keeps the screen reader's buttons and focus; at its end they name the next door", async () => {
    // The game says nothing while the hall turns: the buttons stay, so the focus is not lost
    // and given back at every turn.
    const game = await openPage(browser, base);
    try {
      await startGame(game);
      await runFor(game, 1.0);
      await game.evaluate(() => {
        window.__seen = [];
        const watch = () => {
          const buttons = document.getElementById("access-controls").children;
          window.__seen.push([buttons.length, document.activeElement === buttons[0]]);
          if (window.__seen.length < 90) requestAnimationFrame(watch);
        };
        requestAnimationFrame(watch);
      });
      await tap(game, "KaitenScript.RightButton");
      await runFor(game, 1.5);
      const seen = await game.evaluate(() => window.__seen);
      const lost = seen.findIndex(([count, focused]) => !count || !focused);
      expect(lost < 0, `frame ${lost} of the turn: ${JSON.stringify(seen[lost])} (buttons, focus on the first)`);
      const now = await game.evaluate(() => [document.getElementById("access-view").textContent, document.activeElement.textContent]);
      expect(/blue door/.test(now[0]) && /blue door/.test(now[1]), "after the turn: " + JSON.stringify(now));
    } finally {
      await game.close();
    }
  });

  await check("a turning hall is painted light as each frame draws it; once still, sharp again", async () => {
    const fresh = await openPage(browser, base);
    try {
      // A phone (bars above and below the game) and a tablet on its side (bars at the sides).
      for (const view of [VIEWPORT, { ...VIEWPORT, width: 1180, height: 820, deviceScaleFactor: 2, isLandscape: true }]) {
        const what = `${view.width} x ${view.height}`;
        await fresh.setViewport(view);
        await startGame(fresh);
        await runFor(fresh, 1.2);
        // The page's own sound switch lies over the game: it is not the painter's.
        await fresh.$eval("#sound", (b) => { b.style.visibility = "hidden"; });
        const moving = () => fresh.$eval("#moving", (v) => getComputedStyle(v).display !== "none").catch(() => false);
        // The still hall's objects, the turn's panorama and the light of a tap on the arrow
        // are painted ahead, in idle time: the first turn lays them, and paints only what
        // changes as it goes (the arrow's light as it fades).
        await fresh.waitForFunction(() => window.fourDoors.paintedAhead > 0 && !window.fourDoors.paintingAhead,
          { polling: 20, timeout: 10000 }).catch(() => { throw new Error(`${what}: nothing was painted ahead of the first turn`); });
        // Its first frame was laid out ahead too, and taken away at once: the still hall shows.
        const stillShown = await fresh.$eval("#game", (c) => getComputedStyle(c).opacity === "1");
        expect(stillShown && !(await moving()), `${what}: painted ahead, the page shows the moving view over the still hall`);
        const paintedBefore = await fresh.evaluate(() => window.fourDoors.pixelsPaintedMoving());
        for (let turn = 0; turn < 2; ++turn) {
          await tap(fresh, "KaitenScript.RightButton");
          // Two moments of the turn, each held on screen while it is compared.
          for (const after of [0.15, 0.3]) {
            await runFor(fresh, 0.15);
            await holdLoop(fresh);
            try {
              expect(await moving(), `${what}: the turning hall is not painted light`);
              const screenshot = await fresh.screenshot({ type: "png" });
              expectNoSeam(decodePng(screenshot), await fresh.evaluate(() => window.fourDoors.gameArea()), `${what}, turn ${turn + 1} at ${after} s`);
              await expectShownAsDrawn(fresh, screenshot, `${what}, turn ${turn + 1} at ${after} s`);
            } finally {
              await releaseLoop(fresh);
            }
          }
          const paintedSoFar = await fresh.evaluate(() => window.fourDoors.pixelsPaintedMoving());
          if (turn === 0) {
            const painted = paintedSoFar - paintedBefore;
            const screen = await fresh.evaluate(() => window.innerWidth * window.innerHeight);
            expect(painted < screen, `${what}: the first turn's first 0.3 s painted ${painted} light pixels, more than a screen (${screen})`);
          }
          await runFor(fresh, 1.2);
          await fresh.waitForFunction(() => getComputedStyle(document.getElementById("moving")).display === "none");
          // The door it stops at, and its caption, were painted ahead too: its end paints nothing.
          const paintedAtEnd = await fresh.evaluate(() => window.fourDoors.pixelsPaintedMoving()) - paintedSoFar;
          expect(paintedAtEnd === 0, `${what}: turn ${turn + 1} painted ${paintedAtEnd} light pixels after its first 0.3 s`);
          if (turn === 1 && view === VIEWPORT) {
            await laterTurnEndsAsDrawn(fresh, what);
            await animationKeepsItsElement(fresh, what);
          }
          await holdLoop(fresh);
          try {
            const opacity = await fresh.$eval("#game", (c) => getComputedStyle(c).opacity);
            expect(opacity === "1", `${what}: the still picture's canvas is left at opacity ${opacity}`);
            const share = sameShare(decodePng(await fresh.screenshot({ type: "png" })), await paintedDirectly(fresh, view.deviceScaleFactor), 4);
            expect(share >= 0.999, `${what}: the still hall after turn ${turn + 1} is only ${(share * 100).toFixed(2)}% as sharp as it is painted`);
          } finally {
            await releaseLoop(fresh);
          }
        }
      }
    } finally {
      await fresh.close();
    }
  });

  // A browser that cannot paint off the page (Safari before 16.4) paints a moving picture's
  // layers and runs on canvases of the page, shown from bitmaps once it has made them.
  await check("without off-page canvases (older phones) a turn is painted as each frame draws it", async () => {
    const old = await openPage(browser, base);
    try {
      await old.evaluateOnNewDocument(() => { delete window.OffscreenCanvas; });
      await startGame(old);
      await runFor(old, 1.2);
      await old.$eval("#sound", (b) => { b.style.visibility = "hidden"; });
      await old.waitForFunction(() => window.fourDoors.paintedAhead > 0 && !window.fourDoors.paintingAhead,
        { polling: 20, timeout: 10000 });
      expect(await old.evaluate(() => typeof OffscreenCanvas === "undefined"), "the page still has OffscreenCanvas");
      await tap(old, "KaitenScript.RightButton");
      await runFor(old, 0.3);
      await holdLoop(old);
      try {
        await expectShownAsDrawn(old, await old.screenshot({ type: "png" }), "without OffscreenCanvas, a turn at 0.3 s");
      } finally {
        await releaseLoop(old);
      }
      await runFor(old, 1.2);
      await laterTurnEndsAsDrawn(old, "without OffscreenCanvas");
    } finally {
      await old.close();
    }
  });

  await check("a swipe, a pinch, a long press or a cancelled touch on the door opens nothing", async () => {
    const door = "KaitenScript.DoorsOpenButtonClick B";
    const at = await page.evaluate((n) => window.fourDoors.tapTarget(n), door);
    expect(at, "the door cannot be tapped");
    const touch = await page.createCDPSession();
    const send = (type, points) => touch.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    const finger = (x, y, id = 0) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 });
    const gestures = {
      "a swipe": async () => {
        await send("touchStart", [finger(at.x, at.y)]);
        for (let k = 1; k <= 6; ++k) await send("touchMove", [finger(at.x + 15 * k, at.y)]);
        await send("touchEnd", []);
      },
      "a pinch": async () => {
        await send("touchStart", [finger(at.x, at.y)]);
        await send("touchStart", [finger(at.x, at.y), finger(at.x + 40, at.y + 40, 1)]);
        await send("touchMove", [finger(at.x - 2, at.y - 2), finger(at.x + 70, at.y + 70, 1)]);
        await send("touchEnd", [finger(at.x - 2, at.y - 2)]);
        await send("touchEnd", []);
      },
      "a long press": async () => {
        await send("touchStart", [finger(at.x, at.y)]);
        await new Promise((r) => setTimeout(r, 1200));
        await send("touchEnd", []);
      },
      "a cancelled touch": async () => {
        await send("touchStart", [finger(at.x, at.y)]);
        await send("touchCancel", []);
      },
    };
    for (const [what, gesture] of Object.entries(gestures)) {
      await gesture();
      await runFor(page, 0.6);
      const open = await page.evaluate(() => window.fourDoors.tapTarget("BlueScript.InBlueClick"));
      expect(!open, what + " starting on the door opened it");
      expect(await page.evaluate((n) => window.fourDoors.tapTarget(n), door), what + ": the door is gone");
    }
    await touch.detach();
  });

  await check("a tap opens the door, another enters the room", async () => {
    await tap(page, "KaitenScript.DoorsOpenButtonClick B");
    await runFor(page, 1.0);
    const open = await shot(page, "web-door-open");
    const winOpen = windowShot("door-open", "", opened, 0);
    looksLikeWindow(open, winOpen, "the open door");
    showsChange(open, winOpen, windowShot("turned", "", turned, 0), "the door opening");
    await tap(page, "BlueScript.InBlueClick");
    await runFor(page, 1.5);
    const room = await shot(page, "web-room");
    const winRoom = windowShot("room", "", entered, 0);
    looksLikeWindow(room, winRoom, "the room's first view");
    showsChange(room, winRoom, winOpen, "entering the room");
  });

  await check("the browser's back navigation is the back key and keeps the page", async () => {
    const url = page.url();
    const before = await page.evaluate(() => window.fourDoors.backKeys);
    await page.goBack({ timeout: STEP_MS });
    await page.waitForFunction((b) => window.fourDoors && window.fourDoors.backKeys > b, {}, before);
    await runFor(page, 0.5);
    expect(page.url() === url, `the page left the game for ${page.url()}`);
    // Whatever the back key does there in the window (the quit panel), the page does too.
    const pic = await shot(page, "web-back");
    const winRoom = windowShot("room", "", entered, 0);
    const win = windowShot("back", "", [...entered, "key back", "wait 0.5"], 0);
    looksLikeWindow(pic, win, "after the back key");
    if (likeness(win, winRoom) < 0.99) showsChange(pic, win, winRoom, "the back key");
  });

  await check("quitting the game leaves a page that says so", async () => {
    const at = await page.evaluate(() => window.fourDoors.tapTarget("MenuScript.QuitYesButton"));
    if (!at) return "the back key shows no quit control here";
    await page.touchscreen.tap(at.x, at.y);
    await page.waitForFunction(() => window.fourDoors.quit);
    const text = await page.$eval("#message", (m) => (m.hidden ? "" : m.textContent));
    expect(/closed/.test(text), "the page says: " + JSON.stringify(text));
  });

  // A saved game with the folded paper in the third slot.
  const paperSave = JSON.stringify({ PaperToru01Save: 1 }, null, 2) + "\n";
  const selectPaper = ["wait 1", "tap ItemScript.OnClickItem03"];

  await check("a stored save brings its item into the slot bar; a tap selects it", async () => {
    await prepareStorage(page, { [SAVE_KEY]: paperSave });
    await startGame(page);
    await runFor(page, 1.0);
    await tap(page, "ItemScript.OnClickItem03");
    await runFor(page, 0.4);  // past the tap's brief highlight
    const pic = await shot(page, "web-selected");
    const held = windowShot("held", paperSave, ["wait 1"], 0.4);
    const win = windowShot("selected", paperSave, selectPaper, 0.4);
    looksLikeWindow(pic, win, "the selected item");
    showsChange(pic, win, held, "the selection");
  });

  await check("a milestone is in the browser's storage at once: closing the tab loses nothing", async () => {
    await tap(page, "ItemScript.OnClickItem03");  // the close-up
    await runFor(page, 0.5);
    await tap(page, "ItemScript.PaperHirakeButtonClick");
    const saved = JSON.parse(await storedSave(page));
    expect(saved.PaperToru01Save === 4 && saved.PaperToru02Save === 1, "stored: " + JSON.stringify(saved));
    await page.close({ runBeforeUnload: false });
    page = await openPage(browser, base);
  });

  await check("reloading the page brings the progress back from the browser's storage", async () => {
    await startGame(page);
    await runFor(page, 1.2);
    const first = await shot(page, "web-restored");
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => window.fourDoors && window.fourDoors.frames > 0);
    await runFor(page, 1.2);
    const again = await shot(page, "web-reloaded");
    const win = windowShot("unfolded", JSON.stringify({ PaperToru01Save: 4, PaperToru02Save: 1 }), ["wait 1"], 0.2);
    const folded = windowShot("held", paperSave, ["wait 1"], 0.2);
    for (const [what, pic] of [["in a new tab", first], ["after a reload", again]]) {
      looksLikeWindow(pic, win, "the restored game " + what);
      showsChange(pic, win, folded, "the unfolded paper in its slot " + what);
    }
  });

  // The kept copies of damaged saves, as [key, text].
  async function keptCopies(page) {
    return page.evaluate((k) => Object.keys(localStorage).filter((n) => n.startsWith(k + ".corrupt-")).sort()
      .map((n) => [n, localStorage.getItem(n)]), SAVE_KEY);
  }

  // The page's notice, if shown: [its text, then closed with its button].
  async function closeNotice(page) {
    const text = await page.$eval("#notice", (n) => (n.hidden ? "" : document.getElementById("notice-text").textContent));
    if (text) await page.tap("#notice-close");
    expect(await page.$eval("#notice", (n) => n.hidden), "the notice does not close");
    return text;
  }

  await check("a damaged stored save is kept aside, what could be read is stored again at once, the game starts", async () => {
    expectedWarnings = [];
    const damaged = "{\"PaperToru01Save\": 1, \"KeyToruSave\": -2147483649}";
    await prepareStorage(page, { [SAVE_KEY]: damaged });
    await startGame(page);
    const stored = await storedSave(page);
    expect(stored === JSON.stringify({ PaperToru01Save: 1 }, null, 2) + "\n", "stored at the start: " + JSON.stringify(stored));
    await runFor(page, 1.2);
    const kept = await keptCopies(page);
    expect(kept.length === 1 && kept[0][1] === damaged, "kept: " + JSON.stringify(kept));
    expect(expectedWarnings.some((w) => w.includes("prefs: cannot read")), "no warning about the damaged save: " + JSON.stringify(expectedWarnings));
    const told = await page.evaluate(() => [window.fourDoors.notices, document.getElementById("notice").hidden,
      document.getElementById("notice-text").textContent]);
    expect(told[0].includes("damaged") && !told[1] && /damaged/.test(told[2]), "the player is not told: " + JSON.stringify(told));
    await page.tap("#notice-close");
    expect(await page.$eval("#notice", (n) => n.hidden), "the notice does not close");
    const pic = await shot(page, "web-after-damaged");
    looksLikeWindow(pic, windowShot("held", paperSave, ["wait 1"], 0.2), "the game after a damaged save");
  });

  await check("a damaged save with a NUL byte or a lone surrogate is kept aside exactly as it was", async () => {
    await prepareStorage(page, {});
    for (let i = 0; i < 3; ++i) {
      // Made in the page, and remembered in the tab's session storage: a lone surrogate would
      // not survive the way through the test's protocol.
      await page.evaluate((k, i) => {
        const text = [
          "{\"PaperToru01Save\": 1}\u0000{\"KeyToruSave\": 1}",
          "{\"PaperToru01Save\": 1, \"Key" + String.fromCharCode(0xD800) + "\": 1}",
          "{\"PaperToru01Save\": 1, \"Key" + String.fromCharCode(0xDC00) + "x\": 1}",
        ][i];
        sessionStorage.setItem("damaged", text);
        localStorage.setItem(k, text);
      }, SAVE_KEY, i);
      await startGame(page);
      const same = await page.evaluate((k) => Object.keys(localStorage)
        .filter((n) => n.startsWith(k + ".corrupt-") && localStorage.getItem(n) === sessionStorage.getItem("damaged")).length, SAVE_KEY);
      expect(same === 1, `damaged save ${i}: ${same} copies kept as it was`);
      expect((await storedSave(page)) === "{}\n", "stored: " + JSON.stringify(await storedSave(page)));
    }
  });

  await check("a damaged save too large to copy beside it makes room: the game saves again and says so", async () => {
    await prepareStorage(page, {});
    // The longest text this browser stores under one key, when nothing else is stored.
    const room = await page.evaluate(() => {
      let fits = 0, tooLong = 64 << 20;
      while (tooLong - fits > 1024) {
        const mid = Math.floor((fits + tooLong) / 2);
        try { localStorage.setItem("probe", "#".repeat(mid)); fits = mid; } catch (e) { tooLong = mid; }
      }
      localStorage.clear();
      return fits;
    });
    const head = "{\"PaperToru01Save\": 1, \"Pad\": \"";
    await page.evaluate((k, h, n) => localStorage.setItem(k, h + "#".repeat(n) + "\"}"), SAVE_KEY, head, Math.floor(room * 0.7));
    expectedWarnings = [];
    await startGame(page);
    const stored = await storedSave(page);
    expect(stored === JSON.stringify({ PaperToru01Save: 1 }, null, 2) + "\n", "stored at the start: " + JSON.stringify(stored && stored.slice(0, 80)));
    const kept = await page.evaluate((k) => Object.keys(localStorage).filter((n) => n.startsWith(k + ".corrupt-"))
      .map((n) => [n, localStorage.getItem(n).length, localStorage.getItem(n).startsWith("{\"PaperToru01Save\": 1, \"Pad\": \"###")]), SAVE_KEY);
    expect(kept.length === 1 && kept[0][2] && kept[0][1] < room * 0.4, "kept: " + JSON.stringify(kept));
    const notices = await page.evaluate(() => window.fourDoors.notices);
    const notice = await closeNotice(page);
    expect(JSON.stringify(notices) === '["damaged-too-large"]' && /too large to keep whole.*only its beginning/.test(notice),
      "the page's notices: " + JSON.stringify([notices, notice]));
    expect(expectedWarnings.some((w) => w.includes("no room for all of it: kept its first " + kept[0][1])),
      "the console was not told: " + JSON.stringify(expectedWarnings));
    // The next milestone is stored.
    await runFor(page, 1.0);
    await tap(page, "ItemScript.OnClickItem03");
    await tap(page, "ItemScript.OnClickItem03");
    await runFor(page, 0.5);
    await tap(page, "ItemScript.PaperHirakeButtonClick");
    const saved = JSON.parse(await storedSave(page));
    expect(saved.PaperToru01Save === 4 && saved.PaperToru02Save === 1, "stored: " + JSON.stringify(saved));
  });

  await check("clearing the saved data leaves the storage empty of old progress, kept copies included", async () => {
    await prepareStorage(page, {
      [SAVE_KEY]: JSON.stringify({ PaperToru01Save: 1, KeyToruSave: 1.5 }),
      [SAVE_KEY + ".corrupt-20250101T000000Z"]: "{\"BlueSoutiOwaruSave\": 1, \"KeyToruSave\": 1",
    });
    await startGame(page);
    await closeNotice(page);
    expect((await keptCopies(page)).length === 2, "kept: " + JSON.stringify(await keptCopies(page)));
    await runFor(page, 1.0);
    await tap(page, "MenuScript.MenuButtonClick");
    await runFor(page, 1.0);
    await tap(page, "MenuScript.PanelOpen");
    await tap(page, "MenuScript.ClearYesButton");
    const left = await page.evaluate(() => Object.keys(localStorage).map((n) => [n, localStorage.getItem(n)]));
    expect(JSON.stringify(left) === JSON.stringify([[SAVE_KEY, "{}\n"]]), "left in the storage: " + JSON.stringify(left));
  });

  await check("the rewarded video plays over the game as in the window", async () => {
    await prepareStorage(page, {});
    await startGame(page);
    await runFor(page, 1.0);
    const steps = [["MenuScript.MenuButtonClick", 1], ["MenuScript.HintYesNoPanelOpenButton", 1], ["MenuScript.HintYesButton", 1.5]];
    const commands = [...hall];
    for (const [name, seconds] of steps) {
      await tap(page, name);
      await runFor(page, seconds);
      commands.push("tap " + name, "wait " + seconds);
    }
    const pic = await shot(page, "web-video");
    const win = windowShot("video", "", commands, 0);
    looksLikeWindow(pic, win, "the video");
    // The video covers the game, as a real one does: nothing of the game shows around it.
    let seen = 0;
    for (let y = 20; y < REF_H; y += 40)
      for (let x = 20; x < REF_W; x += 40)
        if (y < 300 || y > 1500) seen += near(pic.ref(x, y), [8, 8, 12], 3) ? 0 : 1;
    expect(seen === 0, `the game shows through the video at ${seen} points`);
    showsChange(pic, win, windowShot("hint-panel", "", commands.slice(0, -2), 0), "the video starting");
  });

  await check("the video's countdown, a small change, is painted sharp where it changed and right all round", async () => {
    const fresh = await openPage(browser, base);
    try {
      await prepareStorage(fresh, {});
      await startGame(fresh, "scene=MainScene&video-seconds=30");
      await runFor(fresh, 1.0);
      for (const name of ["MenuScript.MenuButtonClick", "MenuScript.HintYesNoPanelOpenButton", "MenuScript.HintYesButton"]) {
        await tap(fresh, name);
        await runFor(fresh, 1.0);
      }
      await fresh.$eval("#sound", (b) => { b.style.visibility = "hidden"; });
      for (let second = 0; second < 2; ++second) {
        const paints = await fresh.evaluate(() => window.fourDoors.paints);
        await runFor(fresh, 1.1);  // the countdown has changed since
        expect(await fresh.evaluate((p) => window.fourDoors.paints > p, paints), "the countdown was not painted");
        await holdLoop(fresh);
        try {
          const share = sameShare(decodePng(await fresh.screenshot({ type: "png" })), await paintedDirectly(fresh, VIEWPORT.deviceScaleFactor), 4);
          expect(share >= 0.999, `the video after its countdown changed is only ${(share * 100).toFixed(2)}% as it is painted whole`);
        } finally {
          await releaseLoop(fresh);
        }
      }
    } finally {
      await fresh.close();
    }
  });

  await check("the title's web addresses open in a new tab without access to the game", async () => {
    if (!fs.existsSync(path.join(contentDir, "TitleScene", "scene.json"))) return "no title scene in the content yet";
    await page.evaluateOnNewDocument(() => {
      window.__opened = [];
      window.open = function (url, target, features) { window.__opened.push([url, target, features]); return null; };
    });
    await startGame(page, "scene=TitleScene");
    await runFor(page, 1.2);
    await shot(page, "web-title");
    const buttons = ["TitleEndScript.ReviewButton", "TitleEndScript.MoreButton", "TitleEndScript.PrivacyButton"];
    const reachable = [];
    for (const b of buttons) if (await page.evaluate((n) => window.fourDoors.tapTarget(n), b)) reachable.push(b);
    if (reachable.length === 0) return "the title shows none of its web address buttons at its start";
    for (const b of reachable) await tap(page, b);
    const opened = await page.evaluate(() => window.__opened);
    expect(opened.length === reachable.length, `tapped ${reachable}, opened ${JSON.stringify(opened)}`);
    for (const [url, target, features] of opened)
      expect(/^https?:\/\//.test(url) && target === "_blank" && /noopener/.test(features), "opened " + [url, target, features]);
    // A burst of touches on a link between two frames is one tap a finger could make: one tab,
    // opened at once, in the tap's own task.
    const at = await page.evaluate((n) => window.fourDoors.tapTarget(n), reachable[0]);
    const [frames, atOnce] = await page.evaluate((p) => {
      const canvas = document.getElementById("game");
      const before = window.__opened.length;
      for (let i = 0; i < 300; i++) {
        const touch = { pointerId: 100 + i, pointerType: "touch", clientX: p.x, clientY: p.y, bubbles: true };
        canvas.dispatchEvent(new PointerEvent("pointerdown", touch));
        canvas.dispatchEvent(new PointerEvent("pointerup", touch));
      }
      return [window.fourDoors.frames, window.__opened.length - before];
    }, at);
    expect(atOnce === 1, `a tap on ${reachable[0]} opened ${atOnce} tabs before the next frame, not one`);
    await page.waitForFunction((f) => window.fourDoors.frames >= f + 2, { polling: 10 }, frames);
    const burst = (await page.evaluate(() => window.__opened)).length - opened.length;
    expect(burst === 1, `300 touches on ${reachable[0]} in one frame opened ${burst} tabs`);
  });

  await check("without WebAssembly the page says so instead of staying blank", async () => {
    const bare = await browser.newPage();
    try {
      await bare.setViewport(VIEWPORT);
      await bare.evaluateOnNewDocument(() => { delete window.WebAssembly; });
      await bare.goto(base + "/", { waitUntil: "load", timeout: STEP_MS });
      const text = await bare.$eval("#message", (m) => (m.hidden ? "" : m.textContent));
      expect(/WebAssembly/.test(text), "the page says: " + JSON.stringify(text));
    } finally {
      await bare.close();
    }
  });

  await check("a browser too old to compile the game's code says so in plain words, with no retry", async () => {
    const context = await browser.createBrowserContext();
    const old = await openPage(context, base);
    try {
      // What an older browser does with code that uses WebAssembly's own exceptions.
      await old.evaluateOnNewDocument(() => {
        const refuse = () => Promise.reject(new WebAssembly.CompileError("invalid opcode 0x1f"));
        WebAssembly.compile = refuse;
        WebAssembly.compileStreaming = refuse;
      });
      await old.goto(base + "/?scene=MainScene", { waitUntil: "load", timeout: STEP_MS });
      await old.waitForFunction(() => window.fourDoors && window.fourDoors.error);
      const shown = await old.evaluate(() => ({
        text: document.getElementById("message").hidden ? "" : document.getElementById("message").textContent,
        retry: !document.getElementById("retry").hidden,
      }));
      expect(/needs a newer browser/.test(shown.text), "the page says: " + JSON.stringify(shown.text));
      expect(!shown.retry, "a retry is offered, which would fail the same way");
    } finally {
      await context.close();
    }
  });

  // Phones of several shapes, portrait, at two device pixels per CSS pixel.
  const phones = [[360, 640], [360, 800], [390, 844], [412, 915], [430, 932]];

  await check("no black bars on phones: the screen's edges take the game's backdrop, the game rests on the bottom", async () => {
    const fresh = await openPage(browser, base);
    try {
      for (const [width, height] of phones) {
        await fresh.setViewport({ ...VIEWPORT, width, height, deviceScaleFactor: 2 });
        await startGame(fresh);
        await runFor(fresh, 1.2);
        const area = await fresh.evaluate(() => window.fourDoors.gameArea());
        const png = decodePng(await fresh.screenshot({ type: "png" }));
        const at = (x, y) => { const i = (y * png.width + x) * png.bpp; return [png.px[i], png.px[i + 1], png.px[i + 2]]; };
        const what = `${width} x ${height}`;
        expect(Math.abs(area.y + area.h - png.height) <= 1, `${what}: the game's bottom is at ${area.y + area.h} of ${png.height}`);
        const gameTop = Math.ceil(area.y), gameBottom = Math.floor(area.y + area.h) - 1;
        for (const [edge, row] of [[0, gameTop], [png.height - 1, gameBottom]])
          for (let x = 0; x < png.width; x += 7)
            expect(near(at(x, edge), at(x, row), 2),
              `${what}: the screen's row ${edge} at ${x} is ${hex(at(x, edge))}, the game's edge there ${hex(at(x, row))}`);
        const black = [0, png.height - 1].filter((y) => near(at(png.width >> 1, y), [0, 0, 0], 6));
        expect(black.length === 0, `${what}: black at the screen's rows ${black}`);
      }
    } finally {
      await fresh.close();
    }
  });

  await check("a phone on its side shows the turn prompt and the game waits; a tablet plays letterboxed", async () => {
    const fresh = await openPage(browser, base);
    try {
      await fresh.setViewport({ ...VIEWPORT, width: 844, height: 390, isLandscape: true });
      await startGame(fresh);
      const prompt = () => fresh.$eval("#turn", (t) => (t.hidden ? "" : t.textContent.trim()));
      expect(/upright/.test(await prompt()), "the page shows: " + JSON.stringify(await prompt()));
      const covered = await fresh.evaluate(() => {
        const b = document.getElementById("sound").getBoundingClientRect();
        return document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2).closest("#turn") !== null;
      });
      expect(covered, "the sound switch shows over the turn prompt");
      const paused = await fresh.evaluate(() => window.fourDoors.gameTime());
      await new Promise((r) => setTimeout(r, 500));
      expect(await fresh.evaluate(() => window.fourDoors.gameTime()) === paused, "the game ran under the prompt");
      await shot(fresh, "web-landscape");
      await fresh.setViewport(VIEWPORT);
      await runFor(fresh, 0.3);
      expect(await prompt() === "", "the prompt stays in portrait");
      await fresh.setViewport({ ...VIEWPORT, width: 1180, height: 820, deviceScaleFactor: 2, isLandscape: true });
      await runFor(fresh, 0.3);
      expect(await prompt() === "", "a tablet on its side is asked to turn");
      const area = await fresh.evaluate(() => window.fourDoors.gameArea());
      expect(Math.abs(area.h - 820 * 2) <= 1, `the tablet's game area is ${area.w} x ${area.h}`);
    } finally {
      await fresh.close();
    }
  });

  await check("the browser finds the app's manifest and icons; files come compressed", async () => {
    const fresh = await openPage(browser, base);
    try {
      const encodings = {};
      fresh.on("response", (r) => { encodings[new URL(r.url()).pathname] = r.headers()["content-encoding"] || ""; });
      await startGame(fresh);
      const cdp = await fresh.createCDPSession();
      const manifest = await cdp.send("Page.getAppManifest");
      expect(manifest.url.endsWith("/manifest.webmanifest"), "no manifest: " + manifest.url);
      expect(manifest.errors.length === 0, "manifest errors: " + JSON.stringify(manifest.errors));
      const m = JSON.parse(manifest.data);
      expect(m.display === "standalone" && m.orientation === "portrait", `display ${m.display}, orientation ${m.orientation}`);
      for (const icon of m.icons) {
        const got = await fresh.evaluate(async (src) => {
          const image = new Image();
          image.src = src;
          await image.decode();
          return `${image.naturalWidth}x${image.naturalHeight}`;
        }, icon.src);
        expect(got === icon.sizes, `${icon.src} is ${got}, the manifest says ${icon.sizes}`);
      }
      for (const file of ["/", "/app.js", "/fourdoors.js", "/fourdoors.wasm", "/fourdoors.data"])
        expect(encodings[file] === "gzip", `${file} came with encoding "${encodings[file]}"`);
      await cdp.detach();
    } finally {
      await fresh.close();
    }
  });

  await check("the game starts from a server that gives its WebAssembly another type", async () => {
    const context = await browser.createBrowserContext();
    const fresh = await openPage(context, base);
    const wasm = fs.readFileSync(path.join(site, "fourdoors.wasm"));
    try {
      hooks.before = answerFor("/fourdoors.wasm", (res) => sendBytes(res, wasm));
      await startGame(fresh);
      await runFor(fresh, 0.5);
    } finally {
      hooks.before = null;
      await context.close();
    }
  });

  await check("after the first visit the game starts and plays offline", async () => {
    const context = await browser.createBrowserContext();
    const fresh = await openPage(context, base);
    try {
      await startGame(fresh);
      // The service worker has taken this page over and kept every file of the build.
      await fresh.waitForFunction(async () => {
        if (!navigator.serviceWorker.controller) return false;
        const names = await caches.keys();
        const mine = names.filter((n) => n === "fourdoors-" + window.FourDoorsBuild.version);
        if (mine.length !== 1) return false;
        const kept = await (await caches.open(mine[0])).keys();
        return kept.length === Object.keys(window.FourDoorsBuild.sizes).length + 1;
      }, { polling: 100 });
      await fresh.setOfflineMode(true);
      await fresh.reload({ waitUntil: "load" });
      await fresh.waitForFunction(() => window.fourDoors && (window.fourDoors.frames > 0 || window.fourDoors.error ||
        window.fourDoors.loadError));
      const state = await fresh.evaluate(() => [window.fourDoors.error, window.fourDoors.loadError]);
      expect(!state[0] && !state[1], "offline, the page says: " + state.join(", "));
      await runFor(fresh, 1.0);
      await tap(fresh, "KaitenScript.RightButton");
      await runFor(fresh, 1.0);
      expect(await fresh.evaluate(() => window.fourDoors.tapTarget("KaitenScript.DoorsOpenButtonClick B")),
        "offline, the turn did not reach the blue door");
    } finally {
      await fresh.setOfflineMode(false).catch(() => {});
      await context.close();
    }
  });

  await check("a failed or stalled download says so in plain words, and a retry starts the game", async () => {
    const held = [];
    try {
      for (const [what, file, answer, want] of [
        ["a failed download", "/fourdoors.wasm", (res) => { res.writeHead(503); res.end(); }, /could not be downloaded/],
        ["a stalled download", "/fourdoors.data", (res) => {
          res.writeHead(200, { "content-type": "application/octet-stream" });
          res.write(Buffer.alloc(1000));
          held.push(res);  // and never another byte
        }, /stalled/],
      ]) {
        // A browser context of its own: no service worker serves the files from a cache.
        const context = await browser.createBrowserContext();
        const fresh = await openPage(context, base);
        try {
          await fresh.evaluateOnNewDocument(() => { window.FourDoorsStallMs = 1500; });
          hooks.before = answerFor(file, answer);
          await fresh.goto(base + "/?scene=MainScene", { waitUntil: "load" });
          await fresh.waitForFunction(() => window.fourDoors.loadError).catch(() => { throw new Error(what + ": no load error"); });
          const [text, button] = await fresh.$eval("#message", (m) => [
            m.querySelector("#message-text").textContent, !m.querySelector("#retry").hidden]);
          expect(want.test(text) && button, `${what}: the page says ${JSON.stringify(text)}, retry button ${button}`);
          expect(!/wasm|async|sync|fetch/i.test(text), `${what}: the words are for developers: ${text}`);
          hooks.before = null;
          await fresh.tap("#retry");
          await fresh.waitForFunction(() => window.fourDoors.frames > 0 || window.fourDoors.error).catch(async () => {
            throw new Error(what + ": after the retry: " + await fresh.$eval("#message", (m) => m.textContent));
          });
          expect(!(await fresh.evaluate(() => window.fourDoors.error)), `${what}: the retry did not start the game`);
        } finally {
          hooks.before = null;
          await context.close();
        }
      }
    } finally {
      held.forEach((res) => res.destroy());
      // What the failed downloads logged belongs to this check.
      const expected = /HTTP 503|status of 503|request failed: \S*fourdoors\.(wasm|data)\b/;
      for (let i = problems.length - 1; i >= 0; --i) if (expected.test(problems[i])) problems.splice(i, 1);
    }
  });

  await check("a compact form that cannot be read: the page reads the content's JSON and plays", async () => {
    const form = fs.readFileSync(path.join(site, "fourdoors.data"));
    const damaged = Buffer.from(form);
    damaged[damaged.length - 10] ^= 0x20;  // in the last scene's encoding: its hash no longer holds
    const version = /"version": "(\w+)"/.exec(fs.readFileSync(path.join(site, "index.html"), "utf8"))[1];
    for (const [what, served, prepare] of [
      ["a damaged form", damaged, null],
      // A scene that could not be read during play earlier in this visit: the form is not tried.
      ["a scene unreadable earlier in the visit", form, (v) => sessionStorage.setItem("fourdoors/read-json", v)],
    ]) {
      const context = await browser.createBrowserContext();
      const fresh = await openPage(context, base);
      try {
        hooks.before = answerFor("/fourdoors.data", (res) => sendBytes(res, served));
        if (prepare) await fresh.evaluateOnNewDocument(prepare, version);
        expectedWarnings = [];
        await startGame(fresh);
        const state = await fresh.evaluate(() => [window.fourDoors.error, window.fourDoors.contentFrom]);
        expect(!state[0] && state[1] === "json", `${what}: error ${state[0]}, content read from ${state[1]}`);
        expect(expectedWarnings.some((w) => w.includes("the content is read from its JSON")),
          `${what}: the console was not told: ${JSON.stringify(expectedWarnings)}`);
        await runFor(fresh, 1.0);
        await tap(fresh, "KaitenScript.RightButton");
        await runFor(fresh, 1.0);
        expect(await fresh.evaluate(() => window.fourDoors.tapTarget("KaitenScript.DoorsOpenButtonClick B")),
          `${what}: the turn did not reach the blue door`);
        // The service worker keeps the content's JSON too, for a visit offline; its downloads end
        // before the page is left.
        await fresh.waitForFunction(async () => {
          const mine = "fourdoors-" + window.FourDoorsBuild.version;
          if (!(await caches.keys()).includes(mine)) return false;
          return (await (await caches.open(mine)).keys()).some((r) => r.url.includes("/fourdoors-json.data?v="));
        }, { polling: 100 });
      } finally {
        hooks.before = null;
        await context.close();
      }
    }
    expectedWarnings = [];
    // Chrome reports a fetch that the page read to its end through a stream reader as aborted,
    // at times; the page read this one whole, since the game started from it.
    const readWhole = /request failed: \S*\/fourdoors-json\.data\?v=\w+ \(fetch\) net::ERR_ABORTED/;
    for (let i = problems.length - 1; i >= 0; --i) if (readWhole.test(problems[i])) problems.splice(i, 1);
  });

  await check("storage that refuses to save tells the player on screen, in the player's language; the game plays on", async () => {
    const ja = JSON.parse(fs.readFileSync(path.join(contentDir, "ja.json"), "utf8"));
    const unsaved = Object.keys(ja).find((k) => k.startsWith("Your progress cannot be saved"));
    const full = () => {
      Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
    };
    const catalogue = fs.readFileSync(path.join(site, "ja.json"));
    for (const [what, refuse, query, said] of [
      ["storage turned off", () => {
        Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });
      }, "scene=MainScene", unsaved],
      ["full storage", full, "scene=MainScene", unsaved],
      // Told at the start, before the page's Japanese words have arrived (held back here, as a
      // slow network may): said again in Japanese once they are in.
      ["full storage, in Japanese", full, "scene=MainScene&lang=ja", ja[unsaved]],
    ]) {
      const context = await browser.createBrowserContext();
      const fresh = await openPage(context, base);
      const held = [];  // the page's request for its words, and the service worker's
      const release = () => held.splice(0).forEach((res) => {
        res.writeHead(200, { "content-type": "application/json", "cache-control": "no-store" });
        res.end(catalogue);
      });
      try {
        hooks.before = query.includes("lang=ja") ? answerFor("/ja.json", (res) => held.push(res)) : null;
        await fresh.evaluateOnNewDocument(refuse);
        await startGame(fresh, query);
        await runFor(fresh, 1.0);  // past the start's fade, when the turn buttons take taps
        release();
        await fresh.waitForFunction((t) => document.getElementById("notice-text").textContent === t,
          { timeout: 5000 }, said).catch(() => {});
        const told = await fresh.evaluate(() => [window.fourDoors.notices, document.getElementById("notice").hidden,
          document.getElementById("notice-text").textContent]);
        expect(told[0].includes("unsaved") && !told[1] && told[2] === said,
          `${what}: the player is not told: ${JSON.stringify(told)}`);
        await tap(fresh, "KaitenScript.RightButton");  // still playable
      } finally {
        hooks.before = null;
        release();
        await context.close();
      }
    }
    expectedWarnings = [];
  });

  await check("the sound switch silences the game and is remembered apart from the save", async () => {
    const context = await browser.createBrowserContext();
    const fresh = await openPage(context, base);
    try {
      await startGame(fresh);
      await runFor(fresh, 1.0);
      const pressed = () => fresh.$eval("#sound", (b) => b.getAttribute("aria-pressed"));
      const box = await fresh.$eval("#sound", (b) => { const r = b.getBoundingClientRect(); return [r.width, r.height]; });
      expect(box[0] >= 44 && box[1] >= 44 && await pressed() === "true", `the switch is ${box}, pressed ${await pressed()}`);
      await fresh.tap("#sound");
      expect(await pressed() === "false", "the switch did not turn the sound off");
      await fresh.reload({ waitUntil: "load" });
      await fresh.waitForFunction(() => window.fourDoors && window.fourDoors.frames > 0);
      await runFor(fresh, 1.0);
      expect(await pressed() === "false", "the switch forgot it was off");
      const stored = await fresh.evaluate(() => [localStorage.getItem("fourdoors/sound"), localStorage.getItem("fourdoors/prefs.json")]);
      expect(stored[0] === "off" && stored[1] === null, "stored: " + JSON.stringify(stored));
      await tap(fresh, "KaitenScript.RightButton");
      await runFor(fresh, 1.0);  // the turn ends before the next can start
      expect(await fresh.evaluate(() => window.fourDoors.soundsStarted) === 0, "a sound played with the sound off");
      await fresh.tap("#sound");
      await tap(fresh, "KaitenScript.LeftButton");
      await fresh.waitForFunction(() => window.fourDoors.soundsStarted > 0, { timeout: 3000 })
        .catch(() => { throw new Error("no sound once the switch is on again"); });
    } finally {
      await context.close();
    }
  });

  await check("on a 360 px phone a finger 20 CSS px off a small control's centre still reaches it", async () => {
    const fresh = await openPage(browser, base);
    try {
      await fresh.setViewport({ ...VIEWPORT, width: 360, height: 740 });
      await startGame(fresh);
      await runFor(fresh, 1.0);
      // The turn button (130 units wide, 43 CSS px) and the menu button, each touched off centre.
      for (const [control, opened] of [["KaitenScript.RightButton", "KaitenScript.DoorsOpenButtonClick B"],
        ["MenuScript.MenuButtonClick", "MenuScript.HintYesNoPanelOpenButton"]]) {
        const at = await fresh.evaluate((n) => window.fourDoors.tapTarget(n), control);
        expect(at, "nothing to tap as " + control);
        await fresh.touchscreen.tap(at.x + (control.startsWith("Menu") ? -20 : 20), at.y + 20);
        await runFor(fresh, 1.0);
        expect(await fresh.evaluate((n) => window.fourDoors.tapTarget(n), opened), `a touch beside ${control} missed it`);
      }
    } finally {
      await fresh.close();
    }
  });

  await check("the ring round a control over the whole screen (the ending's door) lies inside the screen", async () => {
    const fresh = await openPage(browser, base);
    try {
      await startGame(fresh, "scene=EndScene");
      await runFor(fresh, 0.5);
      // The view puts the focus on the door; Tab and back shows its ring.
      await fresh.keyboard.press("Tab");
      await fresh.keyboard.down("Shift");
      await fresh.keyboard.press("Tab");
      await fresh.keyboard.up("Shift");
      await runFor(fresh, 0.2);
      const r = await fresh.evaluate(() => {
        const ring = document.getElementById("focus-ring"), b = ring.getBoundingClientRect();
        return { name: document.activeElement.textContent, shown: !ring.hidden, left: b.left, top: b.top, right: b.right, bottom: b.bottom, w: innerWidth, h: innerHeight };
      });
      expect(/open/i.test(r.name) && r.shown, `the focus is on "${r.name}", the ring shown: ${r.shown}`);
      expect(r.left >= 0 && r.top >= 0 && r.right <= r.w && r.bottom <= r.h, "the ring reaches past the screen: " + JSON.stringify(r));
    } finally {
      await fresh.close();
    }
  });

  await check("a keyboard's focus shows a ring round the control that Enter taps; a touch hides it", async () => {
    const words = (p) => p.evaluate(() => document.getElementById("access-view").textContent);
    const ring = (p) => p.evaluate(() => {
      const r = document.getElementById("focus-ring");
      if (r.hidden) return null;
      const b = r.getBoundingClientRect();
      return { x: b.left + b.width / 2, y: b.top + b.height / 2, w: b.width, h: b.height };
    });
    // Two fresh games at the hall, one after the other (a page behind another runs no frames):
    // one taps where the ring is, the other presses Enter.
    const seen = [];
    for (const i of [0, 1]) {
      const game = await openPage(browser, base);
      try {
        await startGame(game);
        await runFor(game, 1.0);
        expect(!(await ring(game)), "a ring shows before any key");
        await game.keyboard.press("Tab");
        await runFor(game, 0.2);
        const at = await ring(game);
        expect(at && at.w >= 20 && at.h >= 20, "no ring round the focused control after Tab");
        const before = await words(game);
        if (i === 0) {
          await game.touchscreen.tap(at.x, at.y);
          await runFor(game, 1.0);
          expect(!(await ring(game)), "the ring stays after a touch");
        } else {
          await game.keyboard.press("Enter");
          await runFor(game, 1.0);
        }
        seen.push(await words(game));
        expect(seen[i] !== before, "the focused control did nothing");
      } finally {
        await game.close();
      }
    }
    expect(seen[0] === seen[1], `Enter on the focused control did "${seen[1]}", a touch on its ring "${seen[0]}"`);
  });

  await check("the arrows step the focus through the controls as Tab and Shift+Tab do", async () => {
    // The hall's controls: open the door, turn left, turn right, the five slots, the menu; the
    // focus starts on the first and wraps round at either end.
    for (const [keys, then] of [[["ArrowDown", "ArrowDown"], /blue door/], [["ArrowRight", "ArrowRight", "ArrowLeft"], /green door/],
      [["ArrowUp"], /menu is open/]]) {
      const game = await openPage(browser, base);
      try {
        await startGame(game);
        await runFor(game, 1.0);
        for (const key of keys) await game.keyboard.press(key);
        await game.keyboard.press("Enter");
        await runFor(game, 1.0);
        const said = await game.evaluate(() => document.getElementById("access-view").textContent);
        expect(then.test(said), `${keys.join(", ")}, Enter: the game says "${said}"`);
      } finally {
        await game.close();
      }
    }
  });

  await check("by keys alone the focus lands on what is there: back in the game after a notice, on the button of a closing message", async () => {
    const context = await browser.createBrowserContext();
    const game = await openPage(context, base);
    const focused = () => game.evaluate(() => {
      const a = document.activeElement;
      return { id: a ? a.id : "", name: a ? a.textContent : "", inGame: !!(a && a.closest("#access-controls")) };
    });
    try {
      await game.evaluateOnNewDocument(() => {
        Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
      });
      await startGame(game);
      await runFor(game, 1.0);
      await game.focus("#notice-close");
      await game.keyboard.press("Enter");
      const after = await focused();
      expect(after.inGame && /red door/.test(after.name), "after the notice the focus is on " + JSON.stringify(after));
      await game.keyboard.press("Escape");  // the back key: the quit panel
      await runFor(game, 1.0);
      for (let i = 0; i < 10 && (await focused()).name !== "Quit"; ++i) await game.keyboard.press("ArrowDown");
      expect((await focused()).name === "Quit", "no Quit control reached by the arrows");
      await game.keyboard.press("Enter");
      await game.waitForFunction(() => window.fourDoors.quit);
      const last = await focused();
      const layer = await game.$eval("#access", (a) => a.hidden);
      expect(last.id === "retry" && layer, `after quitting the focus is on ${JSON.stringify(last)}, the game's controls hidden: ${layer}`);
    } finally {
      await context.close();
    }
    expectedWarnings = [];
  });

  await check("a control that goes away hands the focus to the view's first control, not to the one in its place", async () => {
    // The Blue device's drawer open, the chips on the box: taking them leaves the view as it
    // was, without that control; the one after it in the list is "Back".
    const context = await browser.createBrowserContext();
    const game = await openPage(context, base);
    const focused = () => game.evaluate(() => document.activeElement.textContent);
    try {
      await prepareStorage(game, { [SAVE_KEY]: JSON.stringify({ BlueSoutiOwaruSave: 1 }) });
      await startGame(game);
      await runFor(game, 1.0);
      for (const name of ["KaitenScript.RightButton", "KaitenScript.DoorsOpenButtonClick B", "BlueScript.InBlueClick",
        "BlueScript.ForwardButtonClick01", "BlueScript.ForwardButtonClick02", "BlueScript.ForwardButtonClick03",
        "BlueScript.BlueSoutiUpButtonClick", "BlueScript.SoutiUnderUpButtonClick", "BlueScript.SoutiUnderOpenButtonClick"]) {
        await tap(game, name);
        await runFor(game, 1.2);
      }
      for (let i = 0; i < 10 && !(await focused()).startsWith("Take the chips"); ++i) await game.keyboard.press("ArrowDown");
      expect((await focused()).startsWith("Take the chips"), "the arrows never reached the chips");
      await game.keyboard.press("Enter");
      await runFor(game, 1.2);
      const now = await game.evaluate(() => [document.activeElement.textContent,
        document.querySelector("#access-controls button").textContent, document.getElementById("access-view").textContent]);
      expect(/drawer/.test(now[2]), "the view changed: " + now[2]);
      expect(now[0] === now[1], `the focus went to "${now[0]}", not to the first control "${now[1]}"`);
    } finally {
      await context.close();
    }
  });

  await check("a held Enter presses once: its repeats do not press the next view's first control", async () => {
    const context = await browser.createBrowserContext();
    const game = await openPage(context, base);
    const said = () => game.evaluate(() => document.getElementById("access-view").textContent);
    try {
      await prepareStorage(game, { [SAVE_KEY]: paperSave });
      await startGame(game);
      await runFor(game, 1.0);
      await game.keyboard.press("ArrowUp");  // from the first control round to the menu
      await game.keyboard.press("Enter");
      await runFor(game, 1.0);
      await game.keyboard.press("ArrowDown");
      await game.keyboard.press("ArrowDown");
      const name = await game.evaluate(() => document.activeElement.textContent);
      expect(name === "Clear saved data", "the arrows reached " + JSON.stringify(name));
      await game.keyboard.down("Enter");
      await runFor(game, 0.5);  // the question, its first answer (Keep) focused
      for (let i = 0; i < 3; ++i) {
        await game.keyboard.down("Enter");  // held: the key repeats
        await runFor(game, 0.1);
      }
      await game.keyboard.up("Enter");
      await runFor(game, 0.5);
      expect(/Clear saved data\?/.test(await said()), "the question is gone: " + await said());
      expect(await storedSave(game) === paperSave, "the save is now " + JSON.stringify(await storedSave(game)));
    } finally {
      await context.close();
    }
  });

  await check("a new build served takes over cleanly from the one kept offline", async () => {
    // A copy of the site, served on its own, that becomes a new build while a player has it.
    const copy = fs.mkdtempSync(path.join(scratch, "site-"));
    for (const name of fs.readdirSync(site)) fs.copyFileSync(path.join(site, name), path.join(copy, name));
    const server = await serve(copy);
    const context = await browser.createBrowserContext();
    try {
      const fresh = await openPage(context, `http://127.0.0.1:${server.address().port}`);
      const kept = async () => fresh.waitForFunction(async () => {
        const mine = "fourdoors-" + window.FourDoorsBuild.version;
        return navigator.serviceWorker.controller && (await caches.keys()).join() === mine &&
          (await (await caches.open(mine)).keys()).length === Object.keys(window.FourDoorsBuild.sizes).length + 1;
      }, { polling: 100 });
      await startGame(fresh);
      await kept();
      const first = await fresh.evaluate(() => window.FourDoorsBuild.version);
      // The new build: a changed script, packed again.
      fs.appendFileSync(path.join(copy, "painter.js"), "\n// a new build\n");
      const pack = spawnSync("python3", [path.join(path.dirname(contentDir), "frontends/web/pack_site.py"), copy,
        path.join(path.dirname(contentDir), "frontends/web/page"), contentDir], { encoding: "utf8" });
      expect(pack.status === 0, "packing the new build: " + pack.stderr);
      await fresh.reload({ waitUntil: "load" });  // the old build still plays; the new one comes in
      await fresh.waitForFunction(() => window.fourDoors && window.fourDoors.frames > 0);
      await fresh.waitForFunction(async (old) => {
        const keys = await caches.keys();
        return keys.length === 1 && keys[0] !== "fourdoors-" + old;
      }, { polling: 100 }, first);
      await fresh.reload({ waitUntil: "load" });
      await startGame(fresh, "scene=MainScene");
      const now = await fresh.evaluate(() => window.FourDoorsBuild.version);
      expect(now !== first, "the page still runs the old build " + first);
      await kept();
      await runFor(fresh, 1.0);
      await tap(fresh, "KaitenScript.RightButton");
    } finally {
      await context.close();
      await new Promise((r) => server.close(r));
    }
  });

  await check("back, before any touch and after, never leaves the page; forward reloads nothing", async () => {
    const fresh = await openPage(browser, base);
    try {
      await fresh.goto(base + "/__blank", { waitUntil: "load" });  // the page the player came from
      await startGame(fresh);
      const url = fresh.url();
      await fresh.evaluate(() => { window.__sameDocument = true; });
      const backs = async (n, what) => {
        for (let k = 0; k < n; ++k) {
          const before = await fresh.evaluate(() => window.fourDoors.backKeys);
          await fresh.goBack({ timeout: STEP_MS });
          await fresh.waitForFunction((b) => window.fourDoors && window.fourDoors.backKeys > b, {}, before)
            .catch(() => { throw new Error(`${what}, back ${k + 1} was no back key (at ${fresh.url()})`); });
        }
        expect(fresh.url() === url && await fresh.evaluate(() => window.__sameDocument === true),
          `${what}: the page left or reloaded (now ${fresh.url()})`);
      };
      await backs(2, "before any touch");
      await fresh.goForward({ timeout: 3000 }).catch(() => {});
      expect(await fresh.evaluate(() => window.__sameDocument === true), "forward reloaded the game");
      await tap(fresh, "@Menu/QuitNoButton");  // the quit panel that the back key opened
      await backs(3, "after a touch");
      await runFor(fresh, 0.3);
    } finally {
      await fresh.close();
    }
  });

  await check("a tap and a back key between two frames are both answered", async () => {
    const fresh = await openPage(browser, base);
    try {
      await startGame(fresh);
      await runFor(fresh, 1.2);
      const at = await fresh.evaluate(() => window.fourDoors.tapTarget("KaitenScript.RightButton"));
      const frames = await fresh.evaluate((p) => {
        const canvas = document.getElementById("game");
        const touch = { pointerId: 7, pointerType: "touch", clientX: p.x, clientY: p.y, bubbles: true };
        canvas.dispatchEvent(new PointerEvent("pointerdown", touch));
        canvas.dispatchEvent(new PointerEvent("pointerup", touch));
        window.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
        return window.fourDoors.frames;
      }, at);
      await fresh.waitForFunction((f) => window.fourDoors.frames >= f + 2, { polling: 10 }, frames);
      const quitPanel = await fresh.evaluate(() => window.fourDoors.tapTarget("@Menu/QuitNoButton"));
      expect(quitPanel, "the back key that came with a tap opened no quit panel");
    } finally {
      await fresh.close();
    }
  });

  await check("the page logged no error", async () => {
    expect(problems.length === 0, problems.join("; "));
  });
}

const deadline = setTimeout(() => {
  console.log("FAILED   the browser test ran out of time (240 s)");
  process.exit(1);
}, 240000);

try {
  await main();
} catch (e) {
  ++results.failed;
  console.log("FAILED   the browser test could not run: " + (e && e.stack ? e.stack : e));
} finally {
  clearTimeout(deadline);
  fs.rmSync(scratch, { recursive: true, force: true });
}
const skipped = results.skipped ? `, ${results.skipped} skipped` : "";
console.log(`web: ${results.passed} passed, ${results.failed} failed${skipped}`);
process.exit(results.failed ? 1 : 0);
