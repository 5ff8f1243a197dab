// The page in headless Chromium, against the headless runner and the desktop program as
// oracles: the page's trace must be the runner's lines for the session the page recorded, its
// status box the runner's reports, and its start picture the desktop program's.
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {mkdtempSync, readFileSync, writeFileSync, readdirSync, copyFileSync, existsSync} from "node:fs";
import {tmpdir} from "node:os";
import {join, dirname} from "node:path";
import {fileURLToPath} from "node:url";
import {servePage, findChromium, openBrowser, openPage, pageState} from "./PageHarness.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const pageDir = process.env.ASCENTOR_PAGE_DIR;
const runner = process.env.ASCENTOR_RUNNER;
const desktop = process.env.ASCENTOR_DESKTOP;
const shotOut = process.env.ASCENTOR_PAGE_SCREENSHOT;  // where the README's picture goes, if set
const work = mkdtempSync(join(tmpdir(), "ascentor-page-test-"));
const labels = ["ElevatorEnable=", "ElevatorDirection=", "Floor=", "Current Location+",
                "Distance to Travel=", "Destination=", "Rate="];

let server, browser, closeBrowser;
before(async () => {
  server = await servePage(pageDir);
  ({browser, close: closeBrowser} = await openBrowser(findChromium()));
});
after(async () => {
  await closeBrowser?.();
  await server?.close();
});

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
async function waitFor(what, condition, seconds = 60) {
  for (let waited = 0; waited < seconds * 1000; waited += 50) {
    if (await condition()) return;
    await sleep(50);
  }
  assert.fail(`timed out waiting for ${what}`);
}

const traceLines = log => log.filter(line => /^\d+\t/.test(line));
// The recorded script: the console's warnings from its header line on.
function recordedScript(warnings) {
  const start = warnings.findIndex(line => line.startsWith("# An Ascentor session"));
  assert.ok(start >= 0, `no recorded session among the warnings: ${warnings.join(" | ")}`);
  return warnings.slice(start).join("\n") + "\n";
}
function runnerLines(script, name) {
  const file = join(work, `${name}.script`);
  writeFileSync(file, script);
  return execFileSync(runner, ["run", file]).toString().trimEnd().split("\n");
}
// A runner line's status report as the panel's box shows it.
const reportOf = line => line.split("\t").slice(1, 8).map((value, i) => labels[i] + value).join("\r\n");

// Opens the page with its trace on, the tower built and the first frames run; every text the
// status box is given is kept in order.
async function startPage(query = "?trace") {
  const opened = await openPage(browser, server.url + query);
  await opened.page.evaluate(() => {
    window.statusTexts = [];
    new MutationObserver(() => window.statusTexts.push(document.getElementById("status").textContent))
      .observe(document.getElementById("status"), {childList: true, characterData: true, subtree: true});
  });
  await waitFor("the first frames", () => traceLines(opened.log).length >= 5);
  await opened.page.focus("#view");
  return opened;
}
async function endWithEscape(opened) {
  // Keys count on the view alone: a click on the panel took the keyboard there.
  await opened.page.focus("#view");
  await opened.page.keyboard.press("Escape");
  await waitFor("the session's end", async () => (await pageState(opened.page)) === "ended");
  const message = await opened.page.$eval("#message", e => e.textContent);
  assert.match(message, /Escape ended the session/);
}

test("start-up prints the runner's progress lines in order and the first frame clears them", async () => {
  const expected = execFileSync(runner, ["panels"]).toString().split("\n")
    .filter(line => line.startsWith("# ")).map(line => line.slice(2));
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.printed = [];
    document.addEventListener("DOMContentLoaded", () => new MutationObserver(records => {
      for (const r of records) for (const node of r.addedNodes) window.printed.push(node.textContent);
    }).observe(document.getElementById("lines"), {childList: true}));
  });
  await page.goto(server.url);
  await waitFor("the first frame", async () => (await pageState(page)) === "running" &&
    (await page.$eval("#status", e => e.textContent)) !== "");
  assert.deepEqual(await page.evaluate(() => window.printed), expected);
  assert.equal(await page.$eval("#lines", e => e.textContent), "");
  assert.equal(await page.$eval("#panel-window .caption", e => e.textContent), "Ascentor 0.4 Alpha");
  assert.equal(await page.$eval("#view-window .caption", e => e.textContent), "Ascentor");
  await page.close();
});

test("held keys walk and turn as the runner's frames do", async () => {
  const opened = await startPage();
  const {page, log, warnings} = opened;
  await page.keyboard.down("ArrowUp");
  await sleep(600);
  await page.keyboard.down("ArrowRight");
  await sleep(300);
  await page.keyboard.up("ArrowUp");
  await page.keyboard.up("ArrowRight");
  await page.keyboard.down("Home");
  await sleep(300);
  await page.keyboard.up("Home");
  await sleep(100);
  await endWithEscape(opened);
  const traced = traceLines(log);
  const script = recordedScript(warnings);
  assert.match(script, /keys Up/);
  assert.deepEqual(traced, runnerLines(script, "walk"));
  // The camera went forward along -Z, turned (X moved) and rose.
  const first = traced[0].split("\t"), last = traced[traced.length - 1].split("\t");
  assert.ok(Number(last[11]) < Number(first[11]) - 10, `Z ${first[11]} -> ${last[11]}`);
  assert.notEqual(last[9], first[9]);
  assert.ok(Number(last[10]) > Number(first[10]) + 5, `Y ${first[10]} -> ${last[10]}`);
  await page.close();
});

test("Go to storey 10 with Sync ticked rides there, and the status box shows the runner's reports", async () => {
  const opened = await startPage();
  const {page, log, warnings} = opened;
  assert.equal(await page.$eval("#sync", e => e.checked), true);
  await page.$eval("#slider", e => { e.value = "10"; });
  await page.click("#go");
  // Arrived: at rest, strictly within 0.3 of storey 10's floor at 25 * 10 + 25 = 275.
  const arrived = text => {
    const location = Number(/Current Location\+ ?(-?[\d.]+)/.exec(text)?.[1]);
    return text.startsWith("ElevatorEnable= 0\r\n") && text.includes("\r\nFloor= 10\r\n") &&
      Math.abs(location - 275) < 0.3;
  };
  await waitFor("the car at storey 10", () => page.$eval("#status", e => e.textContent).then(arrived), 120);
  await sleep(200);
  if (shotOut) await page.screenshot({path: shotOut});
  await endWithEscape(opened);
  const traced = traceLines(log);
  const script = recordedScript(warnings);
  assert.match(script, /^\d+ go 10$/m);
  const expected = runnerLines(script, "ride");
  assert.deepEqual(traced, expected);
  // The camera rode with the car: it stands 10 above the car's floor, as it stood in the lobby.
  const last = traced[traced.length - 1].split("\t");
  assert.ok(Math.abs(Number(last[8]) - 275) < 0.3, `the car at ${last[8]}`);
  assert.ok(Math.abs(Number(last[10]) - Number(last[8]) - 10) < 0.01, `the camera at ${last[10]}`);
  // Each text the box was given is the runner's report of a frame, in order, a change at a time.
  const reports = expected.map(reportOf).filter((text, i, all) => i === 0 || text !== all[i - 1]);
  const shown = await page.evaluate(() => window.statusTexts);
  // The box was watched from just after the page loaded: what it was given from then on.
  assert.ok(shown.length >= 100, `the box was given ${shown.length} texts`);
  assert.deepEqual(shown, reports.slice(reports.length - shown.length));
  await page.close();
});

test("the start picture is the desktop program's, and F1 offers it as shot.bmp", {skip: !desktop && "no desktop program"}, async () => {
  const desktopShot = join(work, "desktop.bmp");
  execFileSync("bash", [join(here, "..", "with_display.sh"), "bash", join(here, "desktop_start_shot.sh"),
                        desktop, desktopShot], {stdio: "inherit"});
  const downloads = mkdtempSync(join(work, "downloads-"));
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
  const opened = await startPage();
  await opened.page.keyboard.press("F1");
  await waitFor("shot.bmp", () => existsSync(join(downloads, "shot.bmp")) &&
    readFileSync(join(downloads, "shot.bmp")).length === 1102518);
  await endWithEscape(opened);
  const a = readFileSync(desktopShot), b = readFileSync(join(downloads, "shot.bmp"));
  assert.equal(b.toString("latin1", 0, 2), "BM");
  assert.equal(b.readInt32LE(18), 696);
  assert.equal(b.readInt32LE(22), 528);
  assert.equal(b.readUInt16LE(28), 24);
  // Within 24 of 255 in every channel: the two rasterisers and the pictures' decoders differ
  // at edges and in the last bits of a texel's colour.
  let close = 0;
  const pixels = 696 * 528;
  for (let p = 0; p < pixels; ++p) {
    const o = 54 + p * 3;
    if (Math.abs(a[o] - b[o]) <= 24 && Math.abs(a[o + 1] - b[o + 1]) <= 24 && Math.abs(a[o + 2] - b[o + 2]) <= 24) ++close;
  }
  const share = close / pixels;
  console.log(`start picture: ${(share * 100).toFixed(2)} % of pixels within 24 of the desktop program's`);
  assert.ok(share >= 0.995, `only ${(share * 100).toFixed(2)} % of pixels within 24`);
  await opened.page.close();
});

test("a missing picture is a clear error on the page", async () => {
  const withheld = await servePage(pageDir, ["granite.bmp"]);
  const page = await browser.newPage();
  await page.goto(withheld.url);
  await waitFor("the failure", async () => (await pageState(page)) === "failed");
  const message = await page.$eval("#message", e => e.textContent);
  assert.match(message, /granite\.bmp/);
  assert.match(message, /404/);
  await page.close();
  await withheld.close();
});

test("a click gives the view the keyboard, and the polled keys are kept from the browser", async () => {
  const page = await browser.newPage();
  await page.goto(server.url);
  await waitFor("the first frame", async () => (await pageState(page)) === "running" &&
    (await page.$eval("#status", e => e.textContent)) !== "");
  await page.click("#status");
  await page.click("#view");
  assert.equal(await page.evaluate(() => document.activeElement.id), "view");
  // Whether the page kept the browser from a key's own action (scrolling, help).
  const prevented = code => page.evaluate(c => !document.getElementById("view").dispatchEvent(
    new KeyboardEvent("keydown", {code: c, bubbles: true, cancelable: true})), code);
  for (const code of ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "PageUp", "PageDown",
                      "Home", "End", "F1", "Digit1", "Digit2", "Escape"])
    assert.equal(await prevented(code), true, code);
  for (const code of ["KeyA", "Numpad8", "Tab"]) assert.equal(await prevented(code), false, code);
  // The slider: arrow keys one position, page keys five, within 1 to 138.
  await page.focus("#slider");
  const steps = [["PageUp", "6"], ["ArrowRight", "7"], ["PageDown", "2"], ["PageDown", "1"], ["End", "138"],
                 ["PageUp", "138"]];
  for (const [key, value] of steps) {
    await page.keyboard.press(key);
    assert.equal(await page.$eval("#slider", e => e.value), value, key);
  }
  await page.close();
});
