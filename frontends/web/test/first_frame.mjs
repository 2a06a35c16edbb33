// The page's release size and its time to the first drawn frame, for bench/README.md.
//
//   node first_frame.mjs --site build-web/site [--runs 5]
//
// Sizes: each file of the page, as built and gzip-compressed (level 9). Time: from the start
// of the navigation to the first frame painted on the canvas (window.fourDoors.firstFrameMs),
// in a fresh browser context each run (nothing cached), served from 127.0.0.1, as a phone
// viewport; once at the machine's speed and once with the CPU slowed four times, which is
// about where a mid-range phone stands.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { launchBrowser, serve } from "./harness.mjs";

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const site = path.resolve(option("--site", "build-web/site"));
const runs = Number(option("--runs", "5"));

let raw = 0, packed = 0;
for (const name of ["fourdoors.wasm", "fourdoors.js", "fourdoors.data", "index.html", "painter.js", "app.js"]) {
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
  for (const slowdown of [1, 4]) {
    const times = [];
    for (let i = 0; i < runs; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      const cdp = await page.createCDPSession();
      await cdp.send("Emulation.setCPUThrottlingRate", { rate: slowdown });
      await page.goto(base + "/?scene=MainScene", { waitUntil: "load", timeout: 60000 });
      await page.waitForFunction(() => window.fourDoors && window.fourDoors.firstFrameMs !== null, { timeout: 60000 });
      times.push(await page.evaluate(() => window.fourDoors.firstFrameMs));
      await context.close();
    }
    times.sort((a, b) => a - b);
    const ms = (t) => t.toFixed(0) + " ms";
    console.log(`first frame, CPU x${slowdown}: median ${ms(times[times.length >> 1])}, ` +
      `min ${ms(times[0])}, max ${ms(times[times.length - 1])} (${runs} runs)`);
  }
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
