// The browser build in headless Chromium as a phone (390 x 844, touch, scale 3):
// the home screen draws, a tap on classic opens the map, a level starts and a
// drag moves the ship, a coin change survives a reload, the game starts offline,
// a second tab finds the save in use. Prints the figures line last.
//   node web_test.mjs URL CHROMIUM
import puppeteer from "puppeteer-core";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const [url, chromium, outDir] = process.argv.slice(2);
const phone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36",
};
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures.push(what);
};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "eggstorm-web-"));
  return puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
           "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=no-user-gesture-required",
           // Chromium will not start as root without this; ordinary users keep its sandbox.
           ...(process.getuid?.() === 0 ? ["--no-sandbox"] : [])],
  });
}

async function openPage(browser, query = "", throttle = 1) {
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.log("page error:", e.message));
  page.on("console", (m) => { if (m.type() === "error") console.log("console error:", m.text()); });
  await page.emulate(phone);
  if (throttle > 1) {
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  }
  await page.goto(url + query, { waitUntil: "load" });
  return page;
}

async function state(page) {
  return page.evaluate(() => window.eggstorm && window.eggstorm.state());
}

async function waitFor(page, what, test, seconds = 60) {
  for (let t = 0; t < seconds * 10; ++t) {
    const s = await state(page);
    if (s && test(s)) return s;
    await sleep(100);
  }
  check(false, `${what} (last state ${JSON.stringify(await state(page))})`);
  return null;
}

async function find(page, name) {
  for (let t = 0; t < 50; ++t) {
    const r = await page.evaluate((n) => window.eggstorm.find(n), name);
    if (r) return r;
    await sleep(100);
  }
  return null;
}

const shot = async (page, name) => { if (outDir) await page.screenshot({ path: path.join(outDir, name + ".png") }); };

// 1. Cold start, then a tap on classic.
let browser = await launch();
let page = await openPage(browser);
let s = await waitFor(page, "the home screen draws", (s) => s.screen === "HOME" && s.firstFrameMs >= 0);
const firstFrame = s ? s.firstFrameMs : NaN;
check(s !== null, `home screen drawn (first frame ${Math.round(firstFrame)} ms)`);
await sleep(1500);
await shot(page, "web-home");
const classic = await find(page, "BtnClassic");
check(classic !== null, "the classic button is on screen");
if (classic) {
  await page.touchscreen.tap(classic.x + classic.w / 2, classic.y + classic.h / 2);
  s = await waitFor(page, "a tap on classic opens the map", (s) => s.screen === "SELECTLEVEL", 10);
  if (s) check(true, "a tap on classic opens the map");
  await sleep(800);
  await shot(page, "web-map");
}

// 2. A level starts, and a drag moves the ship.
await page.goto(url + "?arg=--level&arg=1", { waitUntil: "load" });
s = await waitFor(page, "level 1 starts", (s) => s.screen === "GAMEPLAY");
await sleep(4000);
const before = await find(page, "Player");
check(before !== null, "the ship is on the field");
let fps = 0;
if (before) {
  const y = before.y;
  await page.touchscreen.touchStart(before.x, y);
  for (let i = 1; i <= 20; ++i) {
    await page.touchscreen.touchMove(before.x - 5 * i, y);
    await sleep(16);
  }
  await sleep(300);
  const moved = await find(page, "Player");
  await page.touchscreen.touchEnd();
  check(moved && before.x - moved.x > 40, `a drag moves the ship (x ${Math.round(before.x)} -> ${moved ? Math.round(moved.x) : "?"})`);
  // Frames per second while the level plays (steered, so at full speed).
  await page.touchscreen.touchStart(moved ? moved.x : before.x, y);
  for (let i = 0; i < 25; ++i) {
    await page.touchscreen.touchMove((moved ? moved.x : before.x) + (i % 10) * 4, y);
    await sleep(120);
  }
  fps = (await state(page)).fps;
  await page.touchscreen.touchEnd();
  await shot(page, "web-level1");
}

// 3. Coins survive a reload (the save lives in IndexedDB).
await page.goto(url + "?arg=--dev", { waitUntil: "load" });
s = await waitFor(page, "the home screen (dev)", (s) => s.screen === "HOME");
const coins = s ? s.coins : 0;
await page.keyboard.press("c");
s = await waitFor(page, "the dev key adds coins", (s) => s.coins === coins + 50, 10);
await sleep(500);
await page.goto(url, { waitUntil: "load" });
s = await waitFor(page, "the home screen after a reload", (s) => s.screen === "HOME" && s.firstFrameMs >= 0);
check(s && s.coins === coins + 50, `coins survive a reload (${coins} + 50 -> ${s ? s.coins : "?"})`);
const warm = s ? s.firstFrameMs : NaN;  // a start with the browser's caches and the sprite cache warm

// 4. Offline: once the service worker holds the build, the game starts with no network.
await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
await sleep(1000);
await page.setOfflineMode(true);
await page.goto(url, { waitUntil: "load" });
s = await waitFor(page, "the game starts offline", (s) => s.screen === "HOME" && s.firstFrameMs >= 0, 60);
check(s !== null && s.coins === coins + 50, "the game starts offline, with its save");
await page.setOfflineMode(false);

// 5. A second tab finds the save in use and leaves it alone.
const second = await browser.newPage();
await second.emulate(phone);
await second.goto(url, { waitUntil: "load" });
await sleep(1500);
const text = await second.evaluate(() => document.getElementById("status").textContent);
check(/another tab/.test(text), `a second tab says the save is in use ("${text}")`);
await second.close();

// 6. Start-up on a slow phone: 4x CPU throttling, warm (this profile) and cold (a new one).
await page.close();
page = await openPage(browser, "", 4);
s = await waitFor(page, "warm start at 4x throttle", (s) => s.screen === "HOME" && s.firstFrameMs >= 0, 120);
const warm4 = s ? s.firstFrameMs : NaN;
// Where that start's time went: the page's and the game's marks, in ms since navigation.
const marks = await page.evaluate(() => performance.getEntriesByType("mark")
  .filter((m) => m.name.startsWith("eggstorm:"))
  .map((m) => `${m.name.slice(9)} ${Math.round(m.startTime)}`));
console.log(`web: warm start at 4x throttle: ${marks.join(", ")}`);
await browser.close();
browser = await launch();
page = await openPage(browser, "", 4);
s = await waitFor(page, "cold start at 4x throttle", (s) => s.screen === "HOME" && s.firstFrameMs >= 0, 120);
const cold4 = s ? s.firstFrameMs : NaN;
await browser.close();

console.log(`web: ${failures.length ? failures.length + " checks failed" : "all checks passed"}`);
console.log(`web: cold starts: first frame ${Math.round(firstFrame)} ms, at 4x throttle ${Math.round(cold4)} ms`);
fs.writeFileSync(path.join(outDir || os.tmpdir(), "web-figures.json"),
                 JSON.stringify({ firstFrame: warm, coldFirstFrame: firstFrame, warm4, cold4, fps }));
process.exit(failures.length ? 1 : 0);
