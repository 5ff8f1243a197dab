// Serves the page's folder on 127.0.0.1 and opens it in headless Chromium, driven over the
// DevTools protocol. Each browser gets a fresh profile and no network of its own.
import {createServer} from "node:http";
import {mkdtempSync, readFileSync, rmSync, existsSync} from "node:fs";
import {tmpdir} from "node:os";
import {join, extname, normalize} from "node:path";
import {execFileSync} from "node:child_process";
import puppeteer from "puppeteer-core";

const types = {".html": "text/html", ".js": "text/javascript", ".css": "text/css",
               ".wasm": "application/wasm", ".bmp": "image/bmp", ".jpg": "image/jpeg"};

// The files of `folder`, but those named in `withheld` answer 404.
export function servePage(folder, withheld = []) {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const name = path.replace(/^\/+/, "");
    const file = join(folder, name);
    if (name.includes("..") || withheld.includes(name) || !existsSync(file)) {
      response.writeHead(404, {"Content-Type": "text/plain"});
      response.end("not found");
      return;
    }
    response.writeHead(200, {"Content-Type": types[extname(file)] || "application/octet-stream",
                             "Cache-Control": "no-store"});
    response.end(readFileSync(file));
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/ascentor.html`,
    close: () => new Promise(done => server.close(done)),
  })));
}

export function findChromium() {
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {
      // not this one
    }
  }
  return null;
}

export async function openBrowser(executablePath) {
  const profile = mkdtempSync(join(tmpdir(), "ascentor-chromium-"));
  const args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--no-first-run", "--no-default-browser-check", `--user-data-dir=${profile}`,
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--window-size=1200,700"];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({executablePath, headless: false, args,
                                          defaultViewport: {width: 1100, height: 640}});
  return {browser, close: async () => { await browser.close(); rmSync(profile, {recursive: true, force: true}); }};
}

// A page with its console kept: trace lines (log) and the recorded script (warnings).
export async function openPage(browser, url) {
  const page = await browser.newPage();
  const log = [], warnings = [];
  page.on("console", message => (["warn", "warning"].includes(message.type()) ? warnings : log).push(message.text()));
  await page.goto(url);
  return {page, log, warnings};
}

export const pageState = page => page.evaluate(() => document.body.dataset.state || "");
