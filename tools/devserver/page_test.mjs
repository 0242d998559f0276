// The development server's page in headless Chromium, as a tester uses it and as an attacker on
// the same machine would try it:
// - events show by name beside their token, new ones appear without a reload, "mark this player"
//   marks the advertising id, reset forgets everything, the page runs with no policy violation;
// - a page of another origin that posts the forms and a text/plain batch changes nothing, cannot
//   frame the page, and a page under a rebinding name (evil.example pointed at 127.0.0.1) reads
//   no events.
// Usage: node tools/devserver/page_test.mjs TAVRIN_BINARY OUT_DIR   (a screenshot goes to OUT_DIR)
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

// playwright-core is the web test's, pinned by tools/web/package-lock.json.
const require = createRequire(new URL("../web/package.json", import.meta.url));
const { chromium } = require("playwright-core");

const [binary, outDir] = process.argv.slice(2);
if (!binary || !outDir) {
  console.error("usage: node tools/devserver/page_test.mjs TAVRIN_BINARY OUT_DIR");
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const work = fs.mkdtempSync(path.join(os.tmpdir(), "tavrin-devserver-page-"));
const tokens = JSON.parse(
  fs.readFileSync(new URL("../../assets/ConfigAssets/SettingDefaults.json", import.meta.url)))["attributionTokens"];

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failures++;
}

const server = spawn(binary, ["devserver", "--port", "0", "--state", path.join(work, "dev.db")],
                     { stdio: ["ignore", "pipe", "inherit"] });
const port = await new Promise((resolve, reject) => {
  let text = "";
  server.stdout.on("data", (chunk) => {
    text += chunk;
    const match = text.match(/listening on http:\/\/127\.0\.0\.1:(\d+)/);
    if (match) resolve(Number(match[1]));
  });
  server.on("exit", (code) => reject(new Error(`devserver exited with ${code}`)));
  setTimeout(() => reject(new Error("devserver did not start in 20 s")), 20000);
});
const base = `http://127.0.0.1:${port}`;
let sequence = 0;
async function collect(ifa, token, parameters = []) {
  const answer = await fetch(`${base}/collect`, {
    method: "POST", headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ ifa, events: [{ id: `e${++sequence}`, token, parameters, tracked_at_ms: Date.now() }] }),
  });
  if (answer.status !== 200) throw new Error(`collect answered ${answer.status}: ${await answer.text()}`);
}
const text = async (url) => (await fetch(url)).text();

// The attacker's site: another origin on this machine, its page posting to the server as soon as it loads.
const evilPage = `<!DOCTYPE html><html><body>
<iframe id="framed" src="${base}/"></iframe>
<form id="review" method="post" action="${base}/mark/review" target="sink">
  <input name="package" value="com.evil"><input name="version" value="1"></form>
<form id="reset" method="post" action="${base}/reset" target="sink"><input name="form_token" value="guess"></form>
<iframe name="sink"></iframe>
<script>
  fetch("${base}/collect", {method: "POST", mode: "no-cors", headers: {"Content-Type": "text/plain"},
        body: JSON.stringify({ifa: "evil", events: [{id: "evil-1", token: "evil"}]})});
  document.getElementById("review").submit();
  setTimeout(() => document.getElementById("reset").submit(), 300);
</script></body></html>`;
const evil = http.createServer((request, response) => {
  response.writeHead(200, { "Content-Type": "text/html" });
  response.end(evilPage);
});
await new Promise((resolve) => evil.listen(0, "127.0.0.1", resolve));
const evilPort = evil.address().port;

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox", `--host-resolver-rules=MAP evil.example 127.0.0.1`],
});
try {
  await collect("player-A", tokens.TOKEN_open);
  await collect("player-A", tokens.TOKEN_stage_end, [["stage_id", "1"], ["描述", "幸运转盘的奖励"]]);

  const context = await browser.newContext({ viewport: { width: 1100, height: 900 } });
  const page = await context.newPage();
  const violations = [];
  page.on("console", (message) => { if (/Content Security Policy/i.test(message.text())) violations.push(message.text()); });
  let navigations = 0;
  page.on("framenavigated", (frame) => { if (frame === page.mainFrame()) navigations++; });
  await page.goto(`${base}/`);
  const firstRow = page.locator("#events tr").nth(1);
  check((await firstRow.innerText()).includes(`TOKEN_stage_end ${tokens.TOKEN_stage_end}`),
        "the newest event shows its name beside its token");

  // Live: an event that arrives while the page is open shows up without anyone reloading.
  await collect("player-B", tokens.TOKEN_packb);
  const live = await page.locator("#events tr", { hasText: "TOKEN_packb" }).first()
    .waitFor({ timeout: 10000 }).then(() => true, () => false);
  check(live && navigations === 1, "a new event appears by itself, the page not reloaded");

  // "Mark this player" from the players seen.
  await page.locator("#players tr", { hasText: "player-A" }).getByRole("button", { name: "mark this player attributed" }).click();
  await page.waitForLoadState();
  check(await text(`${base}/adjust/is_unity_clicked?ifa=player-A`) === "1", "mark this player attributes its id");
  check((await page.locator("#players tr", { hasText: "player-A" }).innerText()).includes("attributed to devserver"),
        "the player's row shows the mark");
  check(await text(`${base}/adjust/is_unity_clicked?ifa=player-B`) === "0", "the other player stays unmarked");
  await page.screenshot({ path: path.join(outDir, "devserver-page.png"), fullPage: true });

  // The attacker's page, opened by the same browser.
  const attacker = await context.newPage();
  await attacker.goto(`http://127.0.0.1:${evilPort}/`);
  await attacker.waitForTimeout(1500);
  check(await text(`${base}/event/switch?package=com.evil&version=1`) === '{"store_review": false}',
        "another site's form does not mark a version under review");
  const events = JSON.parse(await text(`${base}/events.json`));
  check(events.length === 3 && !events.some((event) => event.ifa === "evil"),
        "another site's text/plain batch is not kept, its reset does nothing");
  const framed = attacker.frames().find((frame) => frame.url().startsWith(base));
  const framedText = framed ? await framed.evaluate(() => document.body ? document.body.innerText : "").catch(() => "") : "";
  check(!framedText.includes("Tavrin devserver"), "another site cannot show the page in a frame");

  // A page whose own name now points at this machine reads nothing.
  const rebinding = await context.newPage();
  await rebinding.goto(`http://evil.example:${port}/events.json`);
  const rebound = await rebinding.locator("body").innerText();
  check(!rebound.includes("player-A") && rebound.includes("answers only to"), "a rebinding name reads no events");

  // Reset from the page itself.
  await page.bringToFront();
  await page.getByRole("button", { name: "reset: forget every event and mark" }).click();
  await page.waitForLoadState();
  check(JSON.parse(await text(`${base}/events.json`)).length === 0 &&
        await text(`${base}/adjust/is_unity_clicked?ifa=player-A`) === "0", "reset forgets the events and the marks");
  check(violations.length === 0, `no Content Security Policy violation on the page ${violations.join(" | ")}`);
} finally {
  await browser.close();
  evil.close();
  server.kill("SIGTERM");
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(failures === 0 ? "devserver page: every check passed" : `devserver page: ${failures} check(s) failed`);
process.exit(failures === 0 ? 0 : 1);
