// Plays the web build in headless Chromium the way a first-time player does, then reloads it:
// loading, the terms, the first extra reward and one roll by script; the dump, the store and a
// screenshot of the board are checked, and after a reload the energy and the bee's step must still
// be there. A new player whose loading screen asks the remote switch (served beside the page, so
// through the browser's fetch) is moved to package B. Prints the page's size and the time to its
// first frame.
//
//   node tools/web/play_test.mjs PAGE_DIR OUT_DIR      (tools/web/test.sh sets it up)
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const [pageDir, outDir] = process.argv.slice(2).map((p) => path.resolve(p));
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const startClock = "2024-05-15 14:30:00";
const failures = [];

function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"}  ${what}`);
  if (!ok) failures.push(what);
}

// The page files, and beside them the scripts and a setting with quick simulated ads, so a run
// watches ads without spending its time on them (as the desktop play-throughs do).
function stageFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tavrin-web-"));
  for (const name of ["index.html", "index.js", "index.wasm", "index.data"]) {
    fs.symlinkSync(path.join(pageDir, name), path.join(folder, name));
  }
  const setting = JSON.parse(fs.readFileSync(path.join(root, "assets/ConfigAssets/SettingDefaults.json"), "utf8"));
  const unit = { ready: true, failedLoads: 0, displayFails: false, seconds: 1 };
  setting.simulatedAds = { loadDelay: 0.2, rewarded: unit, interstitial: unit };
  fs.writeFileSync(path.join(folder, "setting.json"), JSON.stringify(setting, null, 2));
  fs.writeFileSync(path.join(folder, "play.txt"), [
    "wait-until PopPanel_Terms/btn_Accept 30",
    "tap PopPanel_Terms/btn_Accept",
    "wait-until PopPanel_ExtraReward/btn_Open 10",
    "tap PopPanel_ExtraReward/btn_Open",
    "wait-until PopPanel_ExtraReward/btn_Get 10",
    "tap PopPanel_ExtraReward/btn_Get",
    "frames 240",
    // The first cash credit starts a two-step guide; rect_Top is a no-op without it.
    "tap-any trans_guideMask rect_Top", "frames 90",
    "tap-any trans_guideMask rect_Top", "frames 90",
    "wait-until BtnRoll 10",
    "tap BtnRoll",
    "frames 300",  // the die rolls and the bee hops
    "screenshot /board.png",
    "dump /play.json",
    "",
  ].join("\n"));
  fs.writeFileSync(path.join(folder, "again.txt"), "wait-until BtnRoll 30\ndump /again.json\n");
  fs.writeFileSync(path.join(folder, "loading.txt"), "wait-until PopPanel_Terms/btn_Accept 30\n");
  // The agreed answer of the remote switch, as a file at the path the loading screen asks for (the
  // server ignores the query).
  fs.mkdirSync(path.join(folder, "event"));
  fs.writeFileSync(path.join(folder, "event/switch"), '{"store_review": true}');
  return folder;
}

// The quick-ads setting with the remote switch at `base`.
function writeSwitchSetting(folder, base) {
  const setting = JSON.parse(fs.readFileSync(path.join(folder, "setting.json"), "utf8"));
  setting.remoteSwitchBaseUrl = base;
  fs.writeFileSync(path.join(folder, "switch.json"), JSON.stringify(setting, null, 2));
}

// python3's http.server on a free loopback port; resolves to [process, port].
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder],
                         { stdio: ["ignore", "pipe", "ignore"] });
    server.on("error", reject);
    server.stdout.on("data", (chunk) => {
      const found = /port (\d+)/.exec(chunk.toString());
      if (found) resolve([server, Number(found[1])]);
    });
  });
}

function shownText(dump, pathEnd) {
  const label = (dump?.texts ?? []).find((t) => t.path.endsWith(pathEnd));
  return label ? label.text : "(not shown)";
}

// Opens the page with a script and waits for the script to end; its dump and the store. A page
// that stops or never ends its script throws, with the page's console.
async function play(page, url, seconds, log) {
  await page.goto(url);
  const ended = await page.waitForFunction(() => window.tavrin && (tavrin.script !== null || tavrin.error !== null),
                                           null, { timeout: seconds * 1000 }).catch(() => null);
  const error = ended ? await page.evaluate(() => tavrin.error) : `no end of the script in ${seconds} s`;
  if (error) throw new Error(`${url}: ${error}\n--- the page's console:\n${log.join("\n")}`);
  return page.evaluate(() => ({ script: tavrin.script, dump: tavrin.dump, prefs: tavrin.prefs(),
                                firstFrameMs: tavrin.firstFrameMs,
                                domDump: document.getElementById("tavrin-dump").textContent }));
}

// The game's own screenshot of the board, decoded by the browser: its size and how many colours
// it holds (a blank or single-colour frame has a handful).
async function inspectShot(page, file) {
  return page.evaluate(async (name) => {
    const bytes = FS.readFile(name);
    const image = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 7) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    let binary = "";
    for (const b of bytes) binary += String.fromCharCode(b);
    return { width: image.width, height: image.height, colours: colours.size, base64: btoa(binary) };
  }, file);
}

const folder = stageFolder();
const [server, port] = await serve(folder);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  // WebGL without a GPU: Chromium's software rasteriser.
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
});
try {
  fs.mkdirSync(outDir, { recursive: true });
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  const page = await context.newPage();
  const log = [];
  page.on("console", (message) => log.push(message.text()));
  page.on("pageerror", (error) => log.push("page error: " + error.message));
  const base = `http://127.0.0.1:${port}/index.html?setting=setting.json&seed=7&fixed-dt=0.0166667`;

  const first = await play(page, `${base}&clock=${encodeURIComponent(startClock)}&script=play.txt`, 180, log);
  check(first.script.ok, `the first script ran to its end ${first.script.failure}`);
  check(first.dump?.gamePanel === "GamePanelDice", `the board is the game panel (${first.dump?.gamePanel})`);
  check(JSON.stringify(first.dump) === first.domDump, "the dump in the DOM is the one on window.tavrin");
  check(shownText(first.dump, "Energy/text_RollNum") === "19/20",
        `the energy reads 19/20 after one roll (${shownText(first.dump, "Energy/text_RollNum")})`);
  check(first.prefs.Tavrin_DiceTotalPlayTimes === 1, `one roll is counted (${first.prefs.Tavrin_DiceTotalPlayTimes})`);
  check(first.prefs.Tavrin_DiceLife === 19, `the store holds 19 energy (${first.prefs.Tavrin_DiceLife})`);
  check((first.prefs.Tavrin_DiceStep ?? 0) > 0, `the bee stands on the track (step ${first.prefs.Tavrin_DiceStep})`);
  const shot = await inspectShot(page, "/board.png");
  fs.writeFileSync(path.join(outDir, "board.png"), Buffer.from(shot.base64, "base64"));
  await page.screenshot({ path: path.join(outDir, "page.png") });
  check(shot.width > 0 && shot.height > shot.width, `the board screenshot is portrait (${shot.width}x${shot.height})`);
  check(shot.colours > 200, `the board screenshot shows the board, not a blank frame (${shot.colours} colours)`);
  // Every save is followed by a sync to IndexedDB; wait until the last one has landed.
  await page.waitForFunction(() => Module.tavrinSync && !Module.tavrinSync.running, null, { timeout: 10000 });

  // Start again at the moment of the last energy grant, so no offline minute is credited.
  const resumeClock = first.prefs.Tavrin_DiceLastRevertEnergyDate;
  const again = await play(page, `${base}&clock=${encodeURIComponent(resumeClock)}&script=again.txt`, 120, log);
  check(again.script.ok, `the script after the reload ran to its end ${again.script.failure}`);
  check((again.dump?.popups ?? ["?"]).length === 0, `a reload opens no terms and no first reward (${again.dump?.popups})`);
  check(shownText(again.dump, "Energy/text_RollNum") === "19/20",
        `the energy is still 19/20 after the reload (${shownText(again.dump, "Energy/text_RollNum")})`);
  check(again.prefs.Tavrin_DiceStep === first.prefs.Tavrin_DiceStep,
        `the bee is still on step ${first.prefs.Tavrin_DiceStep} (${again.prefs.Tavrin_DiceStep})`);
  check(again.prefs.Tavrin_DiceTotalPlayTimes === 1, "the roll is still counted");

  // A new player (a browser profile of its own) with the remote switch set: its answer arrives by
  // fetch while the loading screen is up and moves the player to package B.
  writeSwitchSetting(folder, `http://127.0.0.1:${port}`);
  const fresh = await (await browser.newContext({ viewport: { width: 540, height: 960 } })).newPage();
  fresh.on("console", (message) => log.push(message.text()));
  const switched = await play(fresh, `${base.replace("setting.json", "switch.json")}&clock=${encodeURIComponent(startClock)}` +
                              "&script=loading.txt", 120, log);
  check(switched.script.ok, `the loading script ran to its end ${switched.script.failure}`);
  check(switched.prefs.Tavrin_PackB === 1, `the remote switch's answer moved the player to package B (${switched.prefs.Tavrin_PackB})`);

  const size = (name) => fs.statSync(path.join(pageDir, name)).size;
  const kib = (bytes) => `${Math.round(bytes / 1024)} KiB`;
  console.log(`page size: wasm ${kib(size("index.wasm"))} + data ${kib(size("index.data"))} + js ${kib(size("index.js"))}` +
              ` + html ${kib(size("index.html"))}`);
  console.log(`first frame: ${Math.round(first.firstFrameMs)} ms after the page started (first load), ` +
              `${Math.round(again.firstFrameMs)} ms (reload)`);
  console.log(`screenshots: ${path.join(outDir, "board.png")} (the game's frame), ${path.join(outDir, "page.png")} (the page)`);
  if (failures.length) {
    fs.writeFileSync(path.join(outDir, "console.log"), log.join("\n"));
    console.log(`the page's console is in ${path.join(outDir, "console.log")}`);
  }
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(folder, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`web test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("web test: passed");
