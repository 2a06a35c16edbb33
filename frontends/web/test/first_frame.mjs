// The page's release size and its time to the first drawn frame, for bench/README.md.
//
//   node first_frame.mjs --site build-web/site [--runs 5] [--scene MainScene]
//
// Sizes: each file of the page, as built and gzip-compressed (level 9). Time: from the start
// of the navigation to the first frame painted on the canvas (window.fourDoors.firstFrameMs),
// in a fresh browser context each run (nothing cached), served compressed from 127.0.0.1, as a
// phone viewport; at the machine's speed, with the CPU slowed four times (about where a
// mid-range phone stands), and over DevTools' slow 3G network. The first paint (the progress
// bar) is given beside it, the bytes that came over the network before the first frame, and
// when the page's steps were done (its performance marks: each file in, the module
// instantiated, the runtime ready, the game started), median over the runs.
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
// The scene the page starts (the address's ?scene=); "" for the player's own start, the title.
const scene = option("--scene", "MainScene");

let raw = 0, packed = 0;
// What the page fetches before its first frame.
for (const name of ["fourdoors.wasm", "fourdoors.js", "fourdoors.data", "index.html", "painter.js", "app.js",
  "taps.js", "access.js", "loader.js"]) {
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
    const times = [], paints = [], sent = [], marks = {};
    const n = network ? Math.min(runs, 3) : runs;
    for (let i = 0; i < n; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      const cdp = await page.createCDPSession();
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
      if (network) await page.emulateNetworkConditions(network);
      await page.goto(base + (scene ? "/?scene=" + encodeURIComponent(scene) : "/"), { waitUntil: "load", timeout: 120000 });
      await page.waitForFunction(() => window.fourDoors && window.fourDoors.firstFrameMs !== null, { timeout: 120000 });
      times.push(await page.evaluate(() => window.fourDoors.firstFrameMs));
      // The first paint: the progress bar, before any of the game's files has arrived.
      paints.push(await page.evaluate(() => (performance.getEntriesByName("first-contentful-paint")[0] || {}).startTime || NaN));
      // Bytes over the network (headers and compressed bodies) of what had arrived by then.
      sent.push(await page.evaluate(() => {
        const by = window.fourDoors.firstFrameMs;
        return performance.getEntriesByType("navigation").concat(performance.getEntriesByType("resource"))
          .filter((r) => r.responseEnd <= by).reduce((sum, r) => sum + (r.transferSize || 0), 0);
      }));
      for (const [name, at] of await page.evaluate(() => performance.getEntriesByType("mark")
        .filter((m) => m.name.startsWith("fourdoors-")).map((m) => [m.name.slice(10), m.startTime])))
        (marks[name] = marks[name] || []).push(at);
      await context.close();
    }
    const ms = (t) => t.toFixed(0) + " ms";
    const median = (t) => [...t].sort((a, b) => a - b)[t.length >> 1];
    const summary = (t) => { t.sort((a, b) => a - b); return `median ${ms(t[t.length >> 1])}, min ${ms(t[0])}, max ${ms(t[t.length - 1])}`; };
    console.log(`${label}: first frame ${summary(times)}; first paint ${summary(paints)}; ` +
      `${(median(sent) / 1000).toFixed(0)} kB sent (${n} runs)`);
    console.log("  steps: " + Object.entries(marks).sort((a, b) => median(a[1]) - median(b[1]))
      .map(([name, at]) => `${name} ${ms(median(at))}`).join(", "));
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
