// The page around the program: it fetches and decodes the ten pictures, then starts the
// program (ascentor.js), and is the program's window system on the page's side: it shows the
// windows and the progress lines, keeps the status box, and queues the user's input until the
// program takes it at its event step.
"use strict";

const pictureFiles = ["brick1.bmp", "LobbyFront.jpg", "windows11c.jpg", "granite.bmp",
                      "marbl3.bmp", "marbl4.bmp", "elev1.bmp", "textur15.bmp", "text16.bmp",
                      "text12.bmp"];

const element = id => document.getElementById(id);
const view = element("view");
const events = [];
let running = false;
let scanCode = () => -1;

// A picture as the browser decodes it, as RGBA rows from the top, colours untouched; or why not.
async function decodePicture(file) {
  let response;
  try {
    response = await fetch(file);
  } catch (e) {
    return {error: `it could not be fetched (${e.message})`};
  }
  if (!response.ok) return {error: `the server answered ${response.status} ${response.statusText}`.trim()};
  try {
    const bitmap = await createImageBitmap(await response.blob(), {
      premultiplyAlpha: "none", colorSpaceConversion: "none", imageOrientation: "none"});
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d", {willReadFrequently: true});
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    return {width: bitmap.width, height: bitmap.height, rgba: new Uint8Array(data.buffer)};
  } catch (e) {
    return {error: `the browser cannot decode it (${e.message})`};
  }
}

const page = {
  traced: new URLSearchParams(location.search).has("trace"),
  timed: new URLSearchParams(location.search).has("timing"),
  show(which) {
    element(which === 0 ? "panel-window" : "view-window").hidden = false;
    if (which === 1) view.focus();
  },
  printLine(text) {
    const line = document.createElement("div");
    line.textContent = text;
    element("lines").appendChild(line);
  },
  viewDrawn() {
    element("lines").textContent = "";
  },
  // Kept as given: the box shows the text with its "\r\n" line ends, and reading it back (as
  // a test does) gives the very same text.
  setStatus(text) {
    element("status").textContent = text;
  },
  problem(text) {
    element("message").textContent = text;
  },
  takeEvents() {
    const text = events.join("\n");
    events.length = 0;
    return text;
  },
  ended() {
    running = false;
    const message = element("message");
    message.className = "";
    message.textContent = "Escape ended the session. Reload the page to start again.";
    document.body.dataset.state = "ended";
  },
  failed(text) {
    running = false;
    const message = element("message");
    message.className = "failed";
    message.textContent = `Ascentor stopped: ${text}`;
    document.body.dataset.state = "failed";
  },
};

// Keys count on the focused view only, by their place on the keyboard. The browser's own use
// of the polled keys (help on F1, scrolling on the arrows and page keys) is kept from it.
view.addEventListener("mousedown", () => view.focus());
view.addEventListener("keydown", e => {
  const code = scanCode(e.code);
  if (code < 0) return;
  e.preventDefault();
  if (running && !e.repeat) events.push(`d ${code}`);
});
view.addEventListener("keyup", e => {
  const code = scanCode(e.code);
  if (code < 0) return;
  e.preventDefault();
  if (running) events.push(`u ${code}`);
});
// A key released while the view had no keyboard would stay held: every key goes up instead.
view.addEventListener("blur", () => { if (running) events.push("r"); });
// F1 anywhere on the page is the program's, not the browser's help.
window.addEventListener("keydown", e => { if (e.code === "F1") e.preventDefault(); });

const slider = element("slider");
// Arrow keys move the slider by one position (the browser's own), page keys by five.
slider.addEventListener("keydown", e => {
  if (e.code !== "PageUp" && e.code !== "PageDown") return;
  e.preventDefault();
  const step = e.code === "PageUp" ? 5 : -5;
  slider.value = String(Math.min(138, Math.max(1, Number(slider.value) + step)));
});
element("go").addEventListener("click", () => { if (running) events.push(`g ${slider.value}`); });
element("sync").addEventListener("change", e => {
  if (running) events.push(`s ${e.target.checked ? 1 : 0}`);
});

async function start() {
  const message = element("message");
  message.textContent = "Loading the pictures…";
  const decoded = await Promise.all(pictureFiles.map(decodePicture));
  const pictures = {};
  pictureFiles.forEach((file, i) => { pictures[file] = decoded[i]; });
  message.textContent = "";
  window.Module = {
    page,
    pictures,
    canvas: view,
    print: text => console.log(text),
    printErr: text => console.warn(text),
    onRuntimeInitialized() {
      const table = new Map(Module.ccall("ascentor_key_table", "string", [], []).trim().split("\n")
        .map(line => line.split(" ")).map(([code, scan]) => [code, Number(scan)]));
      scanCode = code => (table.has(code) ? table.get(code) : -1);
      running = true;
      document.body.dataset.state = "running";
    },
  };
  const script = document.createElement("script");
  script.src = "ascentor.js";
  script.onerror = () => page.failed("ascentor.js could not be loaded");
  document.body.appendChild(script);
}
start();
