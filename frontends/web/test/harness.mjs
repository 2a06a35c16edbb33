// What the browser test and the load-time measurement share: a static server for the built
// page on a free port of 127.0.0.1, and the system's Chromium, headless, launched through
// puppeteer-core (which downloads no browser of its own).
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

// --- a static server for the page -------------------------------------------------------
const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json", ".png": "image/png",
};

// What the server does with each request, for tests that want a file to fail or stall:
// hooks.before(req, res) may answer a request itself (returning true).
export const hooks = { before: null };

export function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    if (url.pathname === "/__blank") {
      // A page of the same origin with no game on it, to prepare the browser's storage.
      res.writeHead(200, { "content-type": "text/html", "cache-control": "no-store" });
      res.end("<!doctype html><title>blank</title><link rel=\"icon\" href=\"data:,\">");
      return;
    }
    if (hooks.before && hooks.before(req, res, url)) return;
    const name = url.pathname === "/" ? "index.html" : decodeURIComponent(url.pathname.slice(1));
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { "content-type": "text/plain" });
      res.end("not found");
      return;
    }
    // The packed site's compressed copy, when there is one and the browser takes gzip.
    const packed = /\bgzip\b/.test(req.headers["accept-encoding"] || "") && fs.existsSync(file + ".gz");
    res.writeHead(200, {
      "content-type": TYPES[path.extname(file)] || "application/octet-stream",
      "cache-control": "no-store",
      ...(packed ? { "content-encoding": "gzip", vary: "Accept-Encoding" } : {}),
    });
    fs.createReadStream(packed ? file + ".gz" : file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

// --- the browser ---------------------------------------------------------------------------
export function findChromium() {
  if (process.env.FD_CHROMIUM) return process.env.FD_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    const found = spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).stdout.trim();
    if (found) return found;
  }
  return "";
}


// Chromium with a profile of its own, removed by closeBrowser.
export async function launchBrowser() {
  const chromium = findChromium();
  if (!chromium) throw new Error("no chromium on PATH");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "fd-web-profile-"));
  const args = ["--disable-gpu", "--disable-dev-shm-usage", "--no-first-run", "--no-default-browser-check",
    "--disable-extensions", "--disable-background-networking", "--disable-component-update",
    // Sound only after the player's gesture, as on a phone.
    "--disable-sync", "--autoplay-policy=document-user-activation-required", "--mute-audio",
    "--disable-renderer-backgrounding", "--disable-background-timer-throttling"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // root has no sandbox
  try {
    const browser = await puppeteer.launch({
      executablePath: chromium, headless: true, args, userDataDir: profile,
      timeout: 60000, protocolTimeout: 60000, env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: "disabled:" },
    });
    return { browser, profile };
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw e;
  }
}
