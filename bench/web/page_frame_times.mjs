// The page's frame times in headless Chromium: every frame drawn and waited for (?timing), at
// the start pose and along the "Sync" ride of bench/render/journeys/sync_ride.txt, its keys
// held at the frames the script names (as the trace counts them, within a frame or two).
// usage: node page_frame_times.mjs <page folder>   (run it under taskset to pin its cores)
import {servePage, findChromium, openBrowser, openPage} from "../../tests/web/PageHarness.mjs";

const pageDir = process.argv[2];
const server = await servePage(pageDir);
const {browser, close} = await openBrowser(findChromium());
const {page, log} = await openPage(browser, server.url + "?trace&timing");

const frame = () => {
  for (let i = log.length - 1; i >= 0; --i) {
    const m = /^(\d+)\t/.exec(log[i]);
    if (m) return Number(m[1]);
  }
  return 0;
};
const untilFrame = async n => { while (frame() < n) await new Promise(r => setTimeout(r, 2)); };
const status = () => page.$eval("#status", e => e.textContent);
const atRest = async floor => {
  const text = await status();
  return text.startsWith("ElevatorEnable= 0\r\n") && text.includes(`\r\nFloor=${floor}\r\n`) &&
    text.includes("ElevatorDirection= 0");
};

await untilFrame(1);
await page.focus("#view");
// The start pose, standing: 300 frames.
await untilFrame(301);
const startFrames = log.filter(l => l.startsWith("frame_ms ")).length;
// The ride, from frame 301 on as the script's frame 1.
const at = f => untilFrame(300 + f);
const hold = async (key, from, to) => { await at(from); await page.keyboard.down(key); await at(to); await page.keyboard.up(key); };
await hold("ArrowUp", 1, 162);
await hold("ArrowLeft", 163, 193);
await hold("ArrowUp", 194, 222);
await hold("ArrowRight", 223, 285);
await at(286);
await page.$eval("#slider", e => { e.value = "138"; });
await page.click("#go");
while (!(await atRest(" 138")) || frame() < 600) await new Promise(r => setTimeout(r, 20));
await page.$eval("#slider", e => { e.value = "1"; });
await page.click("#go");
while (!(await atRest("-1")) || frame() < 1300) await new Promise(r => setTimeout(r, 20));
const times = log.filter(l => l.startsWith("frame_ms ")).map(l => Number(l.slice(9)));
await close();
await server.close();

const summary = (name, values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const q = p => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
  console.log(`RESULT page ${name} frames=${sorted.length} median_ms=${q(0.5).toFixed(2)} ` +
              `p90_ms=${q(0.9).toFixed(2)} p99_ms=${q(0.99).toFixed(2)} max_ms=${sorted[sorted.length - 1].toFixed(2)}`);
};
// The first three frames upload the pictures and compile the shaders.
summary("start_pose", times.slice(3, startFrames));
summary("sync_ride", times.slice(startFrames));
