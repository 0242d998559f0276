// Plays the web build in headless Chromium the way players do, then reloads it. In a desktop-sized
// window: loading, the terms, the first extra reward and one roll by script; the dump, the store and
// a screenshot of the board are checked, and after a reload the energy and the bee's step must still
// be there. A new player whose loading screen asks the remote switch (served beside the page, so
// through the browser's fetch) is moved to package B. On a phone (412x915 at a pixel ratio of
// 2.625, touch only): the app can be installed (manifest and service worker found), a finger rolls
// and scratches, a roll survives the tab closed 50 ms later, a hidden page saves and pauses and plays
// on when shown (and runs the daily reset after a day hidden), a second tab waits while the game is
// open, the game starts offline and every tab opens there, a finger rolls, a build published
// half-way is refused, and a new build takes over at the next start with the player's store
// untouched. Prints the page's size and the time to its first frame.
//
//   node tools/web/play_test.mjs PAGE_DIR OUT_DIR      (tools/web/test.sh sets it up)
import { spawn } from "node:child_process";
import crypto from "node:crypto";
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

// The files served beside the page: the scripts, and a setting with quick simulated ads, so a run
// watches ads without spending its time on them (as the desktop play-throughs do).
function stageFolder() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "tavrin-web-"));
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
  // The roll of play.txt (seed 7) ends on the double-or-nothing pop-up, left open: its reward is kept
  // with the roll, so the next start offers it again and it must be answered before the board.
  fs.writeFileSync(path.join(folder, "again.txt"), ["wait-until PopPanel_Double/btn_Close 30", "tap PopPanel_Double/btn_Close",
                                                    "wait-until BtnRoll 30", "dump /again.json", ""].join("\n"));
  // The phone's first visit leaves the player on the board, ready for a finger.
  fs.writeFileSync(path.join(folder, "phone.txt"), [
    "wait-until PopPanel_Terms/btn_Accept 30", "tap PopPanel_Terms/btn_Accept",
    "wait-until PopPanel_ExtraReward/btn_Open 10", "tap PopPanel_ExtraReward/btn_Open",
    "wait-until PopPanel_ExtraReward/btn_Get 10", "tap PopPanel_ExtraReward/btn_Get", "frames 240",
    "tap-any trans_guideMask rect_Top", "frames 90", "tap-any trans_guideMask rect_Top", "frames 90",
    "wait-until BtnRoll 10", "",
  ].join("\n"));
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

// tools/web/serve.py on a free loopback port, the page's files and the staged ones beside them;
// resolves to [process, port].
function serve(page, folder, onPort = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(root, "tools/web/serve.py"), page, "--port", String(onPort), "--also", folder],
                         { stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    server.once("exit", (code) => reject(new Error(`the page's server stopped (${code})`)));
    server.stdout.on("data", (chunk) => {
      const found = /serving http:\/\/127\.0\.0\.1:(\d+)\//.exec(chunk.toString());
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

const phone = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What the page's service worker made of its start (tavrin.offline); "no answer" after `seconds`.
// The time-out is cleared once answered: a pending timer keeps node running after the last check.
async function offlineOutcome(page, seconds) {
  let timer;
  const timeout = new Promise((resolve) => { timer = setTimeout(() => resolve(`no answer in ${seconds} s`), seconds * 1000); });
  try {
    return await Promise.race([page.evaluate(() => tavrin.offline), timeout]);
  } finally {
    clearTimeout(timer);
  }
}

// Waits until `test` (run in the page, with `arg`) answers true; false after `seconds`.
async function until(page, test, arg, seconds) {
  return page.waitForFunction(test, arg, { timeout: seconds * 1000, polling: 100 }).then(() => true, () => false);
}

// A finger on the glass through the browser's touch events: down at the first point, along the
// others over `seconds`, up at the last.
async function finger(page, points, seconds) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, [x, y]) => cdp.send("Input.dispatchTouchEvent",
                                           { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
  await touch("touchStart", points[0]);
  const steps = 12;
  for (let leg = 1; leg < points.length; ++leg) {
    const [from, to] = [points[leg - 1], points[leg]];
    for (let i = 1; i <= steps; ++i) {
      await sleep((seconds * 1000) / steps / (points.length - 1));
      await touch("touchMove", [from[0] + ((to[0] - from[0]) * i) / steps, from[1] + ((to[1] - from[1]) * i) / steps]);
    }
  }
  if (points.length === 1) await sleep(seconds * 1000);
  await touch("touchEnd", points[points.length - 1]);
  await cdp.detach();
}

// A finger's tap on the centre of a shown node; false when the node is not shown.
async function tapNode(page, nodePath) {
  const rect = await page.evaluate((name) => tavrin.nodeRect(name), nodePath);
  if (!rect) return false;
  await finger(page, [[rect.x + rect.width / 2, rect.y + rect.height / 2]], 0.08);
  return true;
}

// Taps the node until the stored counter `key` has grown past `before` (the node may be shown under
// the loading screen a while); the counter, or null after `seconds`.
async function tapUntilCounted(page, nodePath, key, before, seconds) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    await tapNode(page, nodePath);
    if (await until(page, ([k, b]) => (tavrin.prefs()[k] ?? 0) > b, [key, before], 0.8)) {
      return page.evaluate((k) => tavrin.prefs()[k], key);
    }
  }
  return null;
}

// Taps the node with a finger until it is no longer shown (its pop-up closed); false after `seconds`.
async function fingerUntilGone(page, nodePath, seconds) {
  for (const end = Date.now() + seconds * 1000; Date.now() < end;) {
    await tapNode(page, nodePath);
    if (await until(page, (name) => tavrin.nodeRect(name) === null, nodePath, 1)) return true;
  }
  return false;
}

function watchConsole(page, log) {
  page.on("console", (message) => log.push(message.text()));
  page.on("pageerror", (error) => log.push("page error: " + error.message));
}

const folder = stageFolder();
let [server, port] = await serve(pageDir, folder);
const servers = [server];

// A copy of the page as the next build would publish it: a marked page and another version stamp.
// A torn one is published half-way: its worker is the next build's, but the page it names is not
// there yet (the old one is).
function stageNextBuild(name, { torn = false } = {}) {
  const next = path.join(folder, name);
  fs.cpSync(pageDir, next, { recursive: true, filter: (from) => !from.endsWith(".gz") &&
            (fs.statSync(from).isDirectory() || /^(index\.|sw\.js|manifest|icon|Background|Title|Progress)/.test(path.basename(from))) });
  const html = path.join(next, "index.html");
  const marked = fs.readFileSync(html, "utf8").replace("<title>", '<meta name="tavrin-build" content="next"><title>');
  const worker = path.join(next, "sw.js");
  fs.writeFileSync(worker, fs.readFileSync(worker, "utf8")
    .replace(/const VERSION = "([0-9a-f]+)"/, 'const VERSION = "$1-next"')
    .replace(/"index\.html": "sha256-[^"]*"/, `"index.html": "sha256-${crypto.createHash("sha256").update(marked).digest("base64")}"`));
  if (!torn) fs.writeFileSync(html, marked);
  return next;
}

async function restartServer(running, onPort, page) {
  const stopped = new Promise((resolve) => running.once("exit", resolve));
  running.kill();
  await stopped;
  const [next] = await serve(page, folder, onPort);
  return next;
}
const launchOptions = {
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  // WebGL without a GPU: Chromium's software rasteriser.
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
};
const browser = await chromium.launch(launchOptions);
const cleanUp = [];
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
  check(JSON.stringify(first.dump?.popups) === '["PopPanel_Double"]',
        `the roll's double-or-nothing pop-up is open (${JSON.stringify(first.dump?.popups)})`);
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
  check(again.script.ok, `after the reload the pop-up left open is offered again and answered ${again.script.failure}`);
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


  // ---- A phone: 412x915 at 2.625 device pixels a CSS pixel, touch only ------------------------------
  // A profile on disk, as a phone's browser has: Chromium offers no install in a private window.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tavrin-phone-"));
  const phoneContext = await chromium.launchPersistentContext(profile, { ...launchOptions, ...phone });
  cleanUp.push(async () => { await phoneContext.close(); fs.rmSync(profile, { recursive: true, force: true }); });
  const onPhone = await phoneContext.newPage();
  watchConsole(onPhone, log);
  const boarded = await play(onPhone, `${base}&clock=${encodeURIComponent(startClock)}&script=phone.txt`, 180, log);
  check(boarded.script.ok, `on the phone the first visit reaches the board ${boarded.script.failure}`);
  const screen = await onPhone.evaluate(() => ({ css: [Module.canvas.clientWidth, Module.canvas.clientHeight],
                                               pixels: [Module.canvas.width, Module.canvas.height],
                                               loading: getComputedStyle(document.getElementById("loading")).display,
                                               scrolls: document.scrollingElement.scrollHeight > innerHeight }));
  check(screen.css[0] === 412 && screen.css[1] === 915 && !screen.scrolls,
        `the game fills the phone's screen and nothing scrolls (${screen.css.join("x")} CSS pixels)`);
  check(Math.abs(screen.pixels[0] - 412 * 2.625) <= 1 && Math.abs(screen.pixels[1] - 915 * 2.625) <= 1,
        `the game draws at the phone's own pixels (${screen.pixels.join("x")})`);
  check(screen.loading === "none", "the page's loading bar gave way to the game");
  await onPhone.screenshot({ path: path.join(outDir, "phone-board.png") });

  // Installable: Chromium's own verdict on the manifest and the worker (it asks for a worker that
  // controls the page and answers its fetches).
  check(await until(onPhone, () => navigator.serviceWorker.controller !== null, null, 60),
        "the service worker controls the page after the first visit");
  const cdp = await phoneContext.newCDPSession(onPhone);
  const manifest = await cdp.send("Page.getAppManifest");
  check(manifest.errors.length === 0 && /"display": "standalone"/.test(manifest.data ?? ""),
        `the manifest is found and reads clean (${JSON.stringify(manifest.errors)})`);
  const installable = await cdp.send("Page.getInstallabilityErrors");
  check(installable.installabilityErrors.length === 0,
        `the install prompt's criteria are met (${JSON.stringify(installable.installabilityErrors)})`);
  await cdp.detach();

  // A finger rolls, and the tab is closed 50 ms after the game took the roll: the roll is kept.
  check(await tapNode(onPhone, "BtnRoll"), "the roll button is on the phone's screen");
  await onPhone.waitForFunction(() => tavrin.prefs().Tavrin_DiceLife === 19, null, { timeout: 10000, polling: 5 });
  await sleep(50);
  await onPhone.close();
  const reopened = await phoneContext.newPage();
  watchConsole(reopened, log);
  const kept = await play(reopened, `${base}&clock=${encodeURIComponent(startClock)}&script=again.txt`, 120, log);
  check(kept.prefs.Tavrin_DiceTotalPlayTimes === 1 && kept.prefs.Tavrin_DiceLife === 19,
        `a roll survives the tab closed 50 ms after it (rolls ${kept.prefs.Tavrin_DiceTotalPlayTimes}, energy ${kept.prefs.Tavrin_DiceLife})`);

  // One game per browser profile: a second tab waits and says why, and plays once the first closes.
  const second = await phoneContext.newPage();
  watchConsole(second, log);
  await second.goto(`${base}&clock=${encodeURIComponent(startClock)}`);
  check(await until(second, () => tavrin.elsewhere && tavrin.firstFrameMs === null, null, 30),
        "a second tab of the same profile waits while the game is open");
  check(/open in another tab/.test(await second.textContent("#loading-text")), "and says the game is open elsewhere");
  // Chromium draws only the tab in front.
  await reopened.bringToFront();

  // A finger drag scratches the card: three strokes along the rows uncover seven of the nine cells.
  check(await tapNode(reopened, "tog_Scratch"), "the scratch card's tab is on the phone's screen");
  const cover = await until(reopened, () => tavrin.nodeRect("img_Mask") !== null, null, 70)
    ? await reopened.evaluate(() => tavrin.nodeRect("img_Mask")) : null;
  check(cover !== null, "the scratch card's cover is shown after a finger on its tab");
  if (cover) {
    const at = (fx, fy) => [cover.x + cover.width * fx, cover.y + cover.height * fy];
    for (const row of [0.172, 0.5, 0.828]) await finger(reopened, [at(0.03, row), at(0.97, row)], 0.4);
    check(await until(reopened, () => tavrin.prefs().Tavrin_ScratchTotalPlayTimes === 1, null, 10),
          "three finger strokes scratch the card to its end");
    await reopened.screenshot({ path: path.join(outDir, "phone-scratched.png") });
  }

  // Hidden, then shown: the game saves and runs no frame while hidden, and plays on when shown.
  const setHidden = (page, hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(reopened, true);
  const hiddenAt = await reopened.evaluate(() => tavrin.frames);
  await sleep(1000);
  const stillAt = await reopened.evaluate(() => tavrin.frames);
  const hiddenLog = await reopened.evaluate(() => FS.readFile("/data/tavrin.log", { encoding: "utf8" }));
  check(stillAt === hiddenAt && /App : in the background; the game is saved and paused\./.test(hiddenLog),
        `a hidden page saves and runs no frame (${hiddenAt} -> ${stillAt})`);
  await setHidden(reopened, false);
  check(await until(reopened, (f) => tavrin.frames > f + 30, stillAt, 10), "shown again, the game runs on");

  // A day spent hidden, on the browser's own clock (no clock option and no script, either of which
  // makes the game's clock its own; the test's clock stands in for the system's): shown again the
  // next day, the game runs the daily reset before its next frame.
  const dayContext = await browser.newContext(phone);
  const dayStart = new Date(2024, 4, 15, 14, 30);
  await dayContext.clock.install({ time: dayStart });
  const dayPage = await dayContext.newPage();
  watchConsole(dayPage, log);
  await dayPage.goto(base);
  const dayOne = { prefs: await until(dayPage, () => tavrin.firstFrameMs !== null && tavrin.prefs().ActiveTime === 1, null, 120)
    ? await dayPage.evaluate(() => tavrin.prefs()) : {} };
  await setHidden(dayPage, true);
  await dayContext.clock.setSystemTime(new Date(dayStart.getTime() + 25 * 3600 * 1000));
  await setHidden(dayPage, false);
  const dayTwo = await until(dayPage, (t) => tavrin.prefs().ScratchTicketTime !== t, dayOne.prefs.ScratchTicketTime, 10)
    ? await dayPage.evaluate(() => tavrin.prefs()) : dayOne.prefs;
  check(/^2024-05-16 /.test(dayTwo.ScratchTicketTime) && dayTwo.ActiveTime === dayOne.prefs.ActiveTime + 1,
        `a day spent hidden runs the daily reset when the page is shown (stamp ${dayOne.prefs.ScratchTicketTime} -> ` +
        `${dayTwo.ScratchTicketTime}, active days ${dayOne.prefs.ActiveTime} -> ${dayTwo.ActiveTime})`);
  await dayContext.close();

  // Offline: the worker starts the game with no network, and a finger rolls.
  await reopened.close();
  check(await until(second, () => tavrin.firstFrameMs !== null, null, 60), "the waiting tab plays once the first one closed");
  await second.close();
  await phoneContext.setOffline(true);
  const offline = await phoneContext.newPage();
  watchConsole(offline, log);
  await offline.goto(`http://127.0.0.1:${port}/index.html?seed=7&clock=${encodeURIComponent(startClock)}`);
  check(await until(offline, () => tavrin.firstFrameMs !== null, null, 60), "offline after one visit, the game starts");
  // The scratch card's prize was still on its pop-up when that tab closed: the game offers it again,
  // and a finger claims it before the board takes one.
  check(await until(offline, () => tavrin.nodeRect("PopPanel_Double/btn_Close") !== null, null, 60),
        "offline, the scratch card's prize left on its pop-up is offered again");
  check(await fingerUntilGone(offline, "PopPanel_Double/btn_Close", 30), "and a finger claims it");
  // Every tab offline: each game's panel comes up under a finger, its art from the worker's cache.
  const tabs = [["tog_Scratch", "GamePanelScratch"], ["tog_Slots", "GamePanelSlots"], ["tog_Wheel", "GamePanelWheel"],
                ["tog_Dice", "GamePanelDice"]];
  const opened = [];
  for (const [tab, panel] of tabs) {
    for (const end = Date.now() + 30000; Date.now() < end && !opened.includes(panel);) {
      await tapNode(offline, tab);
      if (await until(offline, (name) => tavrin.nodeRect(name) !== null, panel, 3)) opened.push(panel);
    }
    await offline.screenshot({ path: path.join(outDir, `phone-offline-${panel}.png`) });
  }
  check(opened.length === tabs.length, `offline, every tab opens its game (${opened.join(", ")})`);
  const rolledBefore = await offline.evaluate(() => tavrin.prefs().Tavrin_DiceTotalPlayTimes ?? 0);
  const rolls = await tapUntilCounted(offline, "BtnRoll", "Tavrin_DiceTotalPlayTimes", rolledBefore, 60);
  check(rolls === rolledBefore + 1, `offline, a finger rolls the die (rolls ${rolledBefore} -> ${rolls})`);
  await offline.screenshot({ path: path.join(outDir, "phone-offline.png") });
  await offline.close();
  await phoneContext.setOffline(false);

  // A new build is published: the worker caches it while the old one plays, the next start runs it,
  // the old version's cache is gone and the player's store is as it was. Before it, a build published
  // half-way is refused whole: the old one plays on from its own cache.
  const url = `http://127.0.0.1:${port}/index.html?seed=7&clock=${encodeURIComponent(startClock)}`;
  const marked = (page) => page.evaluate(() => !!document.querySelector("meta[name=tavrin-build]"));
  servers.push(server = await restartServer(server, port, stageNextBuild("torn-build", { torn: true })));
  const beside = await phoneContext.newPage();
  watchConsole(beside, log);
  await beside.goto(url);
  check(await until(beside, () => tavrin.firstFrameMs !== null, null, 60) && !(await marked(beside)),
        "the old build starts while a build is published half-way");
  const refused = { offline: await offlineOutcome(beside, 120), caches: await beside.evaluate(() => caches.keys()) };
  check(/did not install/.test(refused.offline) && refused.caches.length === 1 && !refused.caches[0].endsWith("-next"),
        `the half-published build is not taken, and only the old version stays cached (${refused.offline}; ${refused.caches})`);
  await beside.close();

  servers.push(server = await restartServer(server, port, stageNextBuild("next-build")));
  const during = await phoneContext.newPage();
  watchConsole(during, log);
  await during.goto(url);
  check(await until(during, () => tavrin.firstFrameMs !== null, null, 60) && !(await marked(during)),
        "the old build starts while the new one is published");
  const found = await offlineOutcome(during, 120);
  check(found === "update ready", `the new build is cached whole in the background while the old one plays (${found})`);
  await during.close();
  const after = await phoneContext.newPage();
  watchConsole(after, log);
  await after.goto(url);
  check(await until(after, () => tavrin.firstFrameMs !== null, null, 60), "the game starts after the update");
  const updated = await after.evaluate(async () => ({ next: !!document.querySelector("meta[name=tavrin-build]"),
                                                      caches: await caches.keys(),
                                                      prefs: tavrin.firstFrameMs !== null ? tavrin.prefs() : {} }));
  check(updated.next, "the start after the update runs the new build");
  check(updated.caches.length === 1 && updated.caches[0].endsWith("-next"), `only the new version is cached (${updated.caches})`);
  check(updated.prefs.Tavrin_DiceTotalPlayTimes === rolls && updated.prefs.Tavrin_ScratchTotalPlayTimes === 1,
        "the update leaves the player's store as it was");
  await after.close();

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
  for (const step of cleanUp) await step();
  await browser.close();
  for (const running of servers) running.kill();
  fs.rmSync(folder, { recursive: true, force: true });
}
if (failures.length) {
  console.log(`web test: ${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("web test: passed");
