// The page's release size and its time to the first drawn frame, for bench/README.md.
//
//   node first_frame.mjs --site build-web/site [--runs 5]
//
// Sizes: each file of the page, as built and gzip-compressed (level 9). Time: from the start
// of the navigation to the first frame painted on the canvas (window.fourDoors.firstFrameMs),
// in a fresh browser context each run (nothing cached), served compressed from 127.0.0.1, as a
// phone viewport; at the machine's speed, with the CPU slowed four times (about where a
// mid-range phone stands), and over DevTools' slow 3G network. The first paint (the progress
// bar) is given beside it.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { PredefinedNetworkConditions } from "puppeteer-core";

import { launchBrowser, serve } from "./harness.mjs";

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = path.resolve(option("--site", "build-web/site"));
const runs = Number(option("--runs", "5"));

let raw = 0, packed = 0;
for (const name of ["fourdoors.wasm", "fourdoors.js", "fourdoors.data", "index.html", "painter.js", "app.js",
  "taps.js", "loader.js", "sw.js"]) {
  const bytes = fs.readFileSync(path.join(site, name));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  console.log(`${name.padEnd(16)} ${String(bytes.length).padStart(8)} bytes, gzip ${String(gz).padStart(7)}`);
}
console.log(`${"all".padEnd(16)} ${String(raw).padStart(8)} bytes, gzip ${String(packed).padStart(7)}`);

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}`;
const { browser, profile } = await launchBrowser();
try {
  // The CPU as is, slowed four times, and a slow 3G network as DevTools has it.
  const modes = [["CPU as is", 1, null], ["CPU x4", 4, null], ["slow 3G", 1, PredefinedNetworkConditions["Slow 3G"]]];
  for (const [label, slowdown, network] of modes) {
    const times = [], paints = [];
    const n = network ? Math.min(runs, 3) : runs;
    for (let i = 0; i < n; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      const cdp = await page.createCDPSession();
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
      if (network) await page.emulateNetworkConditions(network);
      await page.goto(base + "/?scene=MainScene", { waitUntil: "load", timeout: 120000 });
      await page.waitForFunction(() => window.fourDoors && window.fourDoors.firstFrameMs !== null, { timeout: 120000 });
      times.push(await page.evaluate(() => window.fourDoors.firstFrameMs));
      // The first paint: the progress bar, before any of the game's files has arrived.
      paints.push(await page.evaluate(() => (performance.getEntriesByName("first-contentful-paint")[0] || {}).startTime || NaN));
      await context.close();
    }
    const ms = (t) => t.toFixed(0) + " ms";
    const summary = (t) => { t.sort((a, b) => a - b); return `median ${ms(t[t.length >> 1])}, min ${ms(t[0])}, max ${ms(t[t.length - 1])}`; };
    console.log(`${label}: first frame ${summary(times)}; first paint ${summary(paints)} (${n} runs)`);
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
