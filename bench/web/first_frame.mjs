// Start-up of the web page in headless Chromium: how long after the page is ready (the last byte of
// its script, WebAssembly and packed assets in) the game's first frame is done, beside its floor, a
// bare SDL2 page (bench/support/bare_sdl_window.cpp built for the browser: one window, one cleared
// frame) measured the same way. Each round runs, in a random order, the game's first visit (a new
// profile: no cache, no service worker), its later start (the worker answers from its cache) and the
// floor's first visit, over a link of LINK_MBPS with LINK_RTT_MS of round trip (0: loopback as it is).
// Prints the medians with their quartiles and the ratio of the medians.
//
//   node bench/web/first_frame.mjs PAGE_DIR FLOOR_DIR [ROUNDS] [LINK_MBPS] [LINK_RTT_MS]
//   (bench/web/first_frame.sh builds both and runs it)
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const [pageDir, floorDir] = process.argv.slice(2, 4).map((p) => path.resolve(p));
const rounds = Number(process.argv[4] ?? 7);
const mbps = Number(process.argv[5] ?? 20);
const rttMs = Number(process.argv[6] ?? 40);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
// playwright-core as the browser test pins it (tools/web/package-lock.json).
const { chromium } = createRequire(path.join(root, "tools/web/package.json"))("playwright-core");

function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(root, "tools/web/serve.py"), dir, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    server.stdout.on("data", (chunk) => {
      const found = /serving http:\/\/127\.0\.0\.1:(\d+)\//.exec(chunk.toString());
      if (found) resolve([server, Number(found[1])]);
    });
  });
}

async function throttle(page) {
  if (mbps <= 0) return;
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: rttMs,
    downloadThroughput: (mbps * 1e6) / 8, uploadThroughput: (mbps * 1e6) / 8 / 4 });
}

// Milliseconds from the page's start to its ready point and to its first frame.
async function measure(page, url, seconds = 60) {
  await page.goto(url);
  await page.waitForFunction(() => window.tavrin && tavrin.firstFrameMs !== null, null, { timeout: seconds * 1000 });
  return page.evaluate(() => ({ loaded: tavrin.loadedMs, frame: tavrin.firstFrameMs }));
}

const launchOptions = { executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"] };
const [gameServer, gamePort] = await serve(pageDir);
const [floorServer, floorPort] = await serve(floorDir);
const browser = await chromium.launch(launchOptions);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavrin-bench-"));
const samples = { first: [], later: [], floor: [] };
try {
  // The later starts share one profile that has visited the page once, its worker in control.
  const kept = await chromium.launchPersistentContext(profile, launchOptions);
  const warm = await kept.newPage();
  await measure(warm, `http://127.0.0.1:${gamePort}/index.html`);
  await warm.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 60000 });
  await warm.close();

  // A first visit: a new profile, nothing cached.
  async function fresh(port) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await throttle(page);
    const t = await measure(page, `http://127.0.0.1:${port}/index.html`);
    await context.close();
    return t;
  }
  const runs = {
    first: () => fresh(gamePort),
    async later() {
      const page = await kept.newPage();
      await throttle(page);
      const t = await measure(page, `http://127.0.0.1:${gamePort}/index.html`);
      await page.close();
      return t;
    },
    floor: () => fresh(floorPort),
  };
  for (let round = 0; round < rounds; ++round) {
    const order = Object.keys(runs).sort(() => Math.random() - 0.5);
    for (const name of order) samples[name].push(await runs[name]());
  }
  await kept.close();
} finally {
  await browser.close();
  gameServer.kill();
  floorServer.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}

const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (sorted.length - 1) * q, low = Math.floor(at);
  return sorted[low] + (sorted[Math.min(low + 1, sorted.length - 1)] - sorted[low]) * (at - low);
};
const summary = (values) => `${Math.round(quantile(values, 0.5))} ms (${Math.round(quantile(values, 0.25))}-${Math.round(quantile(values, 0.75))})`;
const afterReady = (name) => samples[name].map((t) => t.frame - t.loaded);
const toFrame = (name) => samples[name].map((t) => t.frame);
const link = mbps > 0 ? `${mbps} Mbit/s, ${rttMs} ms round trip` : "loopback";
console.log(`web first frame, ${rounds} rounds, link: ${link}; median (quartiles)`);
console.log("| start | ready -> first frame | floor | ratio | page start -> first frame | floor |");
console.log("|---|---|---|---|---|---|");
const floorReady = quantile(afterReady("floor"), 0.5), floorFrame = quantile(toFrame("floor"), 0.5);
for (const [name, title] of [["first", "first visit"], ["later", "later start (worker)"]]) {
  console.log(`| ${title} | ${summary(afterReady(name))} | ${summary(afterReady("floor"))} | ` +
              `${(quantile(afterReady(name), 0.5) / floorReady).toFixed(2)}x | ${summary(toFrame(name))} | ` +
              `${summary(toFrame("floor"))} (${(quantile(toFrame(name), 0.5) / floorFrame).toFixed(2)}x) |`);
}
