// The browser build in headless Chromium as a phone (390 x 844, touch, scale 3):
// the home screen draws, a tap on classic opens the map, a level starts and a
// drag moves the ship, a coin change survives a reload, the game starts offline,
// the save survives the storage cleared under the game and is reported when the storage is
// full; a second tab finds the save in use; the level is heard after the first tap (in a browser that
// refuses sound before it) and silent with sound off; an update waits for a tap; the game fits
// five phone and tablet screens (safe area, thumb-sized buttons, readable text, the card when held
// sideways); level packs picked or dropped are stored and play. Lighthouse's scores, then the
// figures line, are printed last.
//   node web_test.mjs URL CHROMIUM
import lighthouse from "lighthouse";
import puppeteer from "puppeteer-core";
import crypto from "node:crypto";
import fs from "node:fs";
import http from "node:http";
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

// Runs in every page before its own script: a browser as strict as a phone's, whose audio
// context starts suspended and refuses resume() outside a user activation; and an analyser on
// whatever reaches the speakers, whose peak since the last reset the test reads.
function audioProbe() {
  const Real = window.AudioContext;
  if (!Real) return;
  const probe = { peak: 0, refused: 0, context: null, reset() { this.peak = 0; } };
  window.eggstormAudioProbe = probe;
  const resume = Real.prototype.resume;
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      Real.prototype.suspend.call(this);
      probe.context = this;
      this.probeAnalyser = this.createAnalyser();
      this.probeAnalyser.fftSize = 2048;
      const samples = new Float32Array(2048);
      setInterval(() => {
        this.probeAnalyser.getFloatTimeDomainData(samples);
        for (const v of samples) probe.peak = Math.max(probe.peak, Math.abs(v));
      }, 20);
    }
    resume() {
      if (!navigator.userActivation.isActive) {
        ++probe.refused;
        return new Promise(() => {});  // pending until the context may start, as the rule says
      }
      return resume.call(this);
    }
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode && this.context.probeAnalyser) connect.call(this, this.context.probeAnalyser);
    return connect.call(this, target, ...rest);
  };
}

const audio = (page) => page.evaluate(() => {
  const p = window.eggstormAudioProbe;
  return p && { peak: p.peak, refused: p.refused, state: p.context ? p.context.state : "none" };
});

async function openPage(browser, query = "", throttle = 1, address = url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(audioProbe);
  page.on("pageerror", (e) => console.log("page error:", e.message));
  page.on("console", (m) => { if (m.type() === "error") console.log("console error:", m.text()); });
  await page.emulate(phone);
  if (throttle > 1) {
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  }
  await page.goto(address + query, { waitUntil: "load" });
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
let fps = 0, audioPeak = 0, a = null;
if (before) {
  // Silent until the first tap (the browser refuses to start sound before it), heard within
  // 2 s of it.
  a = await audio(page);
  check(a && a.state !== "running" && a.peak === 0, `no sound before the first tap (${JSON.stringify(a)})`);
  await page.evaluate(() => window.eggstormAudioProbe.reset());
  await page.touchscreen.tap(before.x, before.y);
  const tapped = Date.now();
  while (Date.now() - tapped < 2000 && !((a = await audio(page)).peak > 0.01)) await sleep(50);
  const heardMs = Date.now() - tapped;
  await sleep(Math.max(0, 2000 - heardMs));
  a = await audio(page);
  audioPeak = a.peak;
  check(heardMs < 2000 && a.peak > 0.01 && a.peak < 1,
        `the level is heard within 2 s of the first tap (peak ${a.peak.toFixed(3)} after ${heardMs} ms, ${a.state})`);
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

  // Sound and music switched off in the pause panel: silence.
  const tapOn = async (name) => {
    const r = await find(page, name);
    if (r) await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
    await sleep(600);
    if (!r) console.log(`(no ${name} to tap)`);
    return r !== null;
  };
  const switched = (await tapOn("BtnPause")) && (await tapOn("Sound/Check")) && (await tapOn("Music/Check")) &&
                   (await tapOn("BtnResume"));
  await sleep(1000);
  await page.evaluate(() => window.eggstormAudioProbe.reset());
  await sleep(2500);
  a = await audio(page);
  check(switched && a.peak === 0, `silence with sound and music off (peak ${a.peak}, ${a.state})`);
  if (switched) {  // on again, for the rest of the test
    await tapOn("BtnPause");
    await tapOn("Sound/Check");
    await tapOn("Music/Check");
    await tapOn("BtnResume");
  }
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

// 5. The site's storage cleared while the game runs: the next write stores the whole save again
// (a reload shows it).
{
  const origin = new URL(url).origin;
  const cdp = await page.createCDPSession();
  let had = 0;
  await page.goto(url + "?arg=--dev", { waitUntil: "load" });
  s = await waitFor(page, "the home screen (dev, before the storage is cleared)", (s) => s.screen === "HOME");
  had = s ? s.coins : 0;
  await cdp.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb,cache_storage" });
  await page.keyboard.press("c");
  s = await waitFor(page, "coins added after the storage was cleared", (s) => s.coins === had + 50, 10);
  await sleep(1500);
  s = await state(page);
  check(s && s.notSaving === "", `the save is written again after the storage was cleared ("${s && s.notSaving}")`);
  await page.goto(url, { waitUntil: "load" });
  s = await waitFor(page, "the home screen after the clear and a reload", (s) => s.screen === "HOME");
  check(s && s.coins === had + 50, `coins survive the storage cleared under the game (${had} + 50 -> ${s ? s.coins : "?"})`);
  await cdp.detach();
}

// 5b. No room at all in a new browser profile: every write fails, and the game says so.
{
  const full = await launch();
  const fullPage = await full.newPage();
  const cdp = await fullPage.createCDPSession();
  await cdp.send("Storage.overrideQuotaForOrigin", { origin: new URL(url).origin, quotaSize: 1 });
  await fullPage.emulate(phone);
  await fullPage.goto(url + "?arg=--dev", { waitUntil: "load" });
  s = await waitFor(fullPage, "the home screen with no room", (s) => s.screen === "HOME");
  await fullPage.keyboard.press("c");
  s = await waitFor(fullPage, "the player is told progress is not saved", (s) => s.notSaving !== "", 20);
  check(s && /full/.test(s.notSaving), `with no room the game says why ("${s && s.notSaving}")`);
  await sleep(1500);
  await shot(fullPage, "web-home-not-saving");
  // And during play: the line under the display.
  await fullPage.goto(url + "?arg=--level&arg=1", { waitUntil: "load" });
  s = await waitFor(fullPage, "a level with no room", (s) => s.screen === "GAMEPLAY" && s.notSaving !== "", 30);
  for (let t = 0; t < 200 && (await fullPage.evaluate(() => window.eggstorm.find("LoadingManager"))); ++t) await sleep(100);
  await sleep(1500);
  check(s && (await find(fullPage, "Hud/TxtNotice")) !== null, "with no room a level has its notice line under the display (shot web-level1-not-saving)");
  await shot(fullPage, "web-level1-not-saving");
  await full.close();
}

// 6. A second tab finds the save in use, leaves it alone and waits for it.
const second = await browser.newPage();
await second.emulate(phone);
await second.goto(url, { waitUntil: "load" });
await sleep(1500);
const text = await second.evaluate(() => document.getElementById("status").textContent);
check(/another tab/.test(text), `a second tab says the save is in use ("${text}")`);
await page.close();  // the first tab goes: the second starts by itself
s = await waitFor(second, "the second tab starts once the first is closed", (s) => s.screen === "HOME", 60);
if (s) check(true, "the second tab starts once the first is closed");
await second.close();

// 7. Start-up on a slow phone: 4x CPU throttling, warm (this profile) and cold (a new one).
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

// 8. An update: two builds served one after the other at one address, each file kept an hour
// in the browser's HTTP cache. The second build's worker caches only its own bytes, waits for
// the player's tap on the "new version" line, and the page reloads into it.
{
  const buildDir = path.resolve(outDir || ".", "..", "web");  // beside build/web-test
  const nextDir = path.join(outDir || os.tmpdir(), "next-build");
  fs.rmSync(nextDir, { recursive: true, force: true });
  fs.cpSync(buildDir, nextDir, { recursive: true });
  const sha = (file) => crypto.createHash("sha256").update(fs.readFileSync(file)).digest("hex");
  fs.appendFileSync(path.join(nextDir, "index.html"), "<!-- the next build -->\n");
  const worker = fs.readFileSync(path.join(buildDir, "sw.js"), "utf8")
    .replace(/const VERSION = "([^"]*)"/, 'const VERSION = "$1-next"')
    .replace(/"index.html": "[0-9a-f]+"/, `"index.html": "${sha(path.join(nextDir, "index.html"))}"`);
  fs.writeFileSync(path.join(nextDir, "sw.js"), worker);
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png" };
  let served = buildDir;
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(served, path.normalize(name));
    if (!file.startsWith(served) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": name === "sw.js" ? "no-cache" : "max-age=3600" });
    res.end(fs.readFileSync(file));
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const address = `http://127.0.0.1:${server.address().port}/index.html`;
  browser = await launch();
  page = await openPage(browser, "", 1, address);
  await waitFor(page, "the first build starts", (s) => s.screen === "HOME" && s.firstFrameMs >= 0);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.reload({ waitUntil: "load" });  // now under its worker
  await waitFor(page, "the first build starts under its worker", (s) => s.screen === "HOME");
  served = nextDir;
  await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
  let offered = false;
  for (let t = 0; t < 300 && !offered; ++t) {
    offered = await page.evaluate(() => !document.getElementById("update").classList.contains("gone"));
    if (!offered) await sleep(100);
  }
  check(offered, "a new build, once cached, offers itself (\"a new version is ready, tap to reload\")");
  const digests = JSON.parse(worker.match(/const DIGESTS = (\{.*\});/)[1]);
  const cached = await page.evaluate(async () => {
    const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, "0")).join("");
    const out = {};
    for (const key of await caches.keys()) {
      const c = await caches.open(key);
      out[key] = {};
      for (const req of await c.keys()) {
        const name = new URL(req.url).pathname.replace(/^\//, "") || "./";
        out[key][name] = hex(await crypto.subtle.digest("SHA-256", await (await c.match(req)).arrayBuffer()));
      }
    }
    return out;
  });
  const nextCache = Object.keys(cached).find((k) => k.endsWith("-next"));
  const mixed = nextCache ? Object.keys(digests).filter((f) => cached[nextCache][f] !== digests[f]) : ["(no cache)"];
  check(mixed.length === 0, `the new build's cache holds its own bytes only (differing: ${mixed.join(", ") || "none"})`);
  await shot(page, "web-update");
  if (offered) {
    const line = await page.$("#update");
    const box = await line.boundingBox();
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForNavigation({ waitUntil: "load", timeout: 15000 }).catch(() => {});
    await waitFor(page, "the new build starts after the tap", (s) => s.screen === "HOME");
    const html = await page.content();
    const left = await page.evaluate(() => caches.keys());
    check(html.includes("the next build") && left.length === 1 && left[0] === nextCache,
          `the tap reloads into the new build alone (caches ${left.join(", ")})`);
  }
  await browser.close();
  server.close();
}

// 8b. The five screens of the phones and the tablet, two of them with a notch and a home bar:
// the canvas covers the screen (its backdrop runs under the insets) while the game keeps inside
// the safe area; the pause button is a thumb wide (44 CSS px) and the display's text at least
// 11 CSS px on every phone; held sideways, a card asks for the phone upright and the level
// pauses under it, and it goes once the phone is upright again.
const fit = [];
{
  const profiles = [
    { name: "360x640", width: 360, height: 640, scale: 3 },
    { name: "412x915", width: 412, height: 915, scale: 2.625, insets: { top: 48, bottom: 34 } },
    { name: "430x932", width: 430, height: 932, scale: 3, insets: { top: 59, bottom: 34 } },
    { name: "820x1180", width: 820, height: 1180, scale: 2, tablet: true },
    { name: "915x412", width: 915, height: 412, scale: 2.625, sideways: true },
  ];
  browser = await launch();
  const css = (r) => (r ? r.w.toFixed(1) : "?");
  // The level's loading screen has gone (at most 20 s), and a moment more.
  const loaded = async (p) => {
    for (let t = 0; t < 200 && (await p.evaluate(() => window.eggstorm.find("LoadingManager"))); ++t) await sleep(100);
    await sleep(1000);
  };
  const card = (p) => p.evaluate(() => !document.getElementById("turn").classList.contains("gone"));
  for (const pr of profiles) {
    page = await browser.newPage();
    const viewport = { width: pr.width, height: pr.height, deviceScaleFactor: pr.scale, isMobile: true, hasTouch: true };
    await page.emulate({ ...phone, viewport });
    const cdp = await page.createCDPSession();
    const inset = pr.insets || {};
    if (pr.insets) await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: pr.insets }).catch(() => {});
    if (pr.sideways) {
      // The home screen sideways: the card, over a game that keeps running under it.
      await page.goto(url, { waitUntil: "load" });
      await waitFor(page, `${pr.name}: the home screen`, (s) => s.screen === "HOME" && s.firstFrameMs >= 0);
      await sleep(1000);
      check(await card(page), `${pr.name}: held sideways, the card asks for the phone upright`);
      await shot(page, `web-${pr.name}-home`);
      // A level turned sideways and back: paused under the card, the card gone once upright.
      const upright = { ...viewport, width: pr.height, height: pr.width };
      await page.setViewport(upright);
      await page.goto(url + "?arg=--level&arg=1", { waitUntil: "load" });
      await waitFor(page, `${pr.name}: level 1 upright`, (s) => s.screen === "GAMEPLAY");
      await loaded(page);
      const shown = !(await card(page));
      await page.setViewport(viewport);
      await sleep(1500);
      const paused = (await find(page, "PanelPause")) !== null;
      check(shown && (await card(page)) && paused, `${pr.name}: turned sideways mid-level, the card shows and the level pauses`);
      await shot(page, `web-${pr.name}-level1`);
      await page.setViewport(upright);
      await sleep(1500);
      const resume = await find(page, "BtnResume");
      check(!(await card(page)) && resume !== null, `${pr.name}: upright again, the card goes and the pause panel waits`);
      if (resume) await page.touchscreen.tap(resume.x + resume.w / 2, resume.y + resume.h / 2);
      await sleep(1000);
      check((await find(page, "PanelPause")) === null, `${pr.name}: resume plays on`);
      await page.close();
      continue;
    }
    await page.goto(url + "?arg=--level&arg=1", { waitUntil: "load" });
    await waitFor(page, `${pr.name}: level 1 starts`, (s) => s.screen === "GAMEPLAY");
    // The tablet's loading screen takes half a minute in this software-drawn browser: measured
    // over it.
    if (pr.tablet) await sleep(2000);
    else await loaded(page);
    const [pause, game, label, rule] = [await find(page, "BtnPause"), await find(page, "GamePlayManager"),
                                        await find(page, "LabelMana"), await find(page, "TxtRule")];
    const box = await page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, width: innerWidth, height: innerHeight };
    });
    const top = inset.top || 0, bottom = box.height - (inset.bottom || 0);
    check(box.top <= 0 && box.left <= 0 && box.bottom >= box.height && box.right >= box.width,
          `${pr.name}: the canvas covers the screen, insets included`);
    check(game && pause && game.y >= top - 0.5 && game.y + game.h <= bottom + 0.5 && pause.y >= top,
          `${pr.name}: the game keeps inside the safe area (${game ? Math.round(game.y) + ".." + Math.round(game.y + game.h) : "?"} ` +
          `within ${top}..${bottom})`);
    // Every button is at least 88 units (checked in the game's own tests); the pause button
    // shows what 88 units are here. Text of the display is at least 22 units.
    // A finger lifted off the ship shows the rocket button beside it.
    const ship = await page.evaluate(() => window.eggstorm.find("Player"));
    if (ship) await page.touchscreen.tap(ship.x, ship.y);
    await sleep(300);
    const rocketButton = await page.evaluate(() => window.eggstorm.find("BtnRocket"));
    if (rocketButton && !pr.tablet) {
      check(rocketButton.y >= top && rocketButton.y + rocketButton.h <= bottom && Math.min(rocketButton.w, rocketButton.h) >= 43.5,
            `${pr.name}: the rocket button is ${rocketButton.w.toFixed(1)} CSS px, inside the safe area`);
    }
    const thumb = pause ? pause.w : 0, rocket = rocketButton ? Math.min(rocketButton.w, rocketButton.h) : NaN;
    const least = Math.min(label ? label.font : 0, rule ? rule.font : 0);
    if (!pr.tablet) {
      check(thumb >= 43.5, `${pr.name}: the pause button is ${css(pause)} CSS px (44 wanted)`);
      check(least >= 10.95, `${pr.name}: the display's smallest text is ${least.toFixed(1)} CSS px (11 wanted)`);
    }
    fit.push(`${pr.name} pause ${thumb.toFixed(1)} rocket ${rocketButton ? rocket.toFixed(1) : "hidden"} text ${least.toFixed(1)}`);
    await shot(page, `web-${pr.name}-level1`);
    if (pr.name === "360x640") {
      // The settings a thumb changes on a phone: switches and volume sliders, 44 CSS px each.
      await page.goto(url + "?arg=--screen&arg=settings", { waitUntil: "load" });
      await waitFor(page, `${pr.name}: the settings`, (s) => s.screen === "HOME" && s.firstFrameMs >= 0);
      await sleep(1500);
      const small = [];
      for (const n of ["Sound/Check", "SoundVolume/Grip", "Music/Check", "MusicVolume/Grip", "Flashing/Check",
                       "HouseAds/Check", "Relaxed/Check"]) {
        const r = await page.evaluate((n) => window.eggstorm.find(n), n);
        if (!r || r.h < 43.5 || r.w < 43.5) small.push(`${n} ${r ? r.w.toFixed(0) + " x " + r.h.toFixed(0) : "missing"}`);
      }
      check(small.length === 0, `${pr.name}: every switch and slider of the settings is a thumb high (${small.join(", ") || "all 44 px"})`);
      await shot(page, `web-${pr.name}-settings`);
    }
    if (pr.tablet || pr.name === "360x640") {
      await page.goto(url + "?arg=--screen&arg=map", { waitUntil: "load" });
      await waitFor(page, `${pr.name}: the map`, (s) => s.screen === "SELECTLEVEL");
      await sleep(1500);
      await shot(page, `web-${pr.name}-map`);
    }
    await page.close();
  }
  console.log(`web: fit (CSS px): ${fit.join("; ")}`);
  await browser.close();
}

// 10. Level packs from the player's files: the guide's example pack picked with the page's file
// button over the level map is stored with the save and plays; it is still there after a reload;
// a pack folder dropped on the page is stored as it is; a map file dropped becomes a pack of its
// own; a broken one is named with its reason.
{
  const repo = path.resolve(outDir || ".", "..", "..");  // build/web-test -> the source tree
  const example = path.join(repo, "tests", "levels", "example");
  const files = ["campaign.json", "bosses.json", "Maps/Map1.txt", "Maps/Map2.txt",
                 ...fs.readdirSync(path.join(example, "shots")).map((n) => "shots/" + n)].map((f) => path.join(example, f));
  browser = await launch();
  page = await openPage(browser, "?arg=--screen&arg=map");
  s = await waitFor(page, "the level map opens for the packs", (s) => s.screen === "SELECTLEVEL");
  const added = (n) => page.waitForFunction((n) => (window.eggstormPacksAdded || 0) >= n, { timeout: 15000 }, n)
    .then(() => true, () => false);
  const note = () => page.evaluate(() => document.getElementById("packs-note").textContent);
  const tapBox = async (r) => { if (r) await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2); await sleep(700); };
  const onMap = (name) => page.evaluate((n) => window.eggstorm.find(n), name);
  const button = await page.waitForSelector("#packs-add:not(.gone)", { timeout: 5000 }).catch(() => null);
  check(button !== null && (await onMap("BtnPack")) === null, "over the level map, the page shows its file button (no pack yet)");
  if (button) {
    const box = await button.boundingBox();
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }),
                                         page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2)]);
    await chooser.accept(files);
    const ok = await added(1);
    const said = await note();
    check(ok && /Added Example \(2 levels\)/.test(said), `the example pack's files, picked, are added ("${said}")`);
    await sleep(800);
    await shot(page, "web-pack-added");
    await tapBox(await find(page, "BtnPack"));
    s = await waitFor(page, "the switch plays the picked pack", (s) => s.pack === "Example", 10);
    check(s && (await onMap("Level2")) && !(await onMap("Level3")), "the map shows the pack's two levels");
    await tapBox(await find(page, "Level1"));
    await tapBox(await find(page, "BtnStart"));
    s = await waitFor(page, "the pack's level 1 starts", (s) => s.screen === "GAMEPLAY" && s.pack === "Example", 15);
    if (s) check(true, "the pack's level 1 plays");
    await sleep(2000);
    await shot(page, "web-pack-level1");
  }
  // Stored in the browser's storage with the save: there after a reload.
  await page.goto(url + "?arg=--screen&arg=map", { waitUntil: "load" });
  s = await waitFor(page, "the level map after a reload", (s) => s.screen === "SELECTLEVEL");
  check((await find(page, "BtnPack")) !== null, "the stored pack is found again after a reload");
  // From the keyboard too: Ctrl+O over the map opens the same picker.
  {
    await page.waitForSelector("#packs-add:not(.gone)", { timeout: 5000 }).catch(() => null);
    const waiting = page.waitForFileChooser({ timeout: 5000 }).catch(() => null);
    await page.keyboard.down("Control");
    await page.keyboard.press("o");
    await page.keyboard.up("Control");
    const chooser = await waiting;
    check(chooser !== null, "Ctrl+O over the level map opens the pack picker");
    if (chooser) await chooser.cancel();
  }
  // A pack folder dropped on the page (as a file manager drops it): the folder's name is its id.
  const folder = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "eggstorm-pack-")), "dropped-folder");
  fs.cpSync(example, folder, { recursive: true });
  const cdp = await page.createCDPSession();
  const box = await page.evaluate(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; });
  for (const type of ["dragEnter", "dragOver", "drop"])
    await cdp.send("Input.dispatchDragEvent", { type, ...box, data: { items: [], files: [folder], dragOperationsMask: 1 } });
  await cdp.detach();
  let ok = await added(1);
  let said = await note();
  const stored = await page.evaluate(() => ["campaign.json", "Maps/Map2.txt", "shots/ExampleRest.json"].every(
    (f) => window.Module.FS.analyzePath("/home/web_user/.local/share/eggstorm/levels/dropped-folder/" + f).exists));
  check(ok && stored && /Added Example \(2 levels\)/.test(said), `a dropped pack folder is stored as it is ("${said}")`);
  // A map file dropped on the page, then a broken one beside it.
  const mapText = fs.readFileSync(path.join(example, "Maps", "Map1.txt"), "utf8");
  const drop = (name, text) => page.evaluate((name, text) => {
    const dt = new DataTransfer();
    dt.items.add(new File([text], name, { type: "text/plain" }));
    document.getElementById("canvas").dispatchEvent(new DragEvent("drop", { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, name, text);
  await drop("Map1.txt", mapText);
  ok = await added(2);
  said = await note();
  check(ok && /Added my-levels \(1 level\)/.test(said), `a dropped map file becomes a pack ("${said}")`);
  await drop("Map2.txt", "tile=a\n[0,1,0]\n");
  ok = await added(3);
  said = await note();
  check(ok && /my-levels cannot be played: .*Map2\.txt:2: /.test(said), `a broken map dropped is named with its reason ("${said}")`);
  await browser.close();
}

// 9. The server sends the precompressed copies to a browser that accepts them.
for (const [accept, want] of [["br, gzip", "br"], ["gzip", "gzip"], ["", undefined]]) {
  const encoding = await new Promise((done) => {
    http.get(new URL("eggstorm.wasm", url), { headers: { "Accept-Encoding": accept } }, (res) => {
      res.resume();
      done(res.headers["content-encoding"]);
    }).on("error", () => done("error"));
  });
  check(encoding === want, `eggstorm.wasm asked with "${accept}" comes ${encoding || "plain"}`);
}

// 10. Lighthouse (mobile, its default: a phone's screen, 4x CPU and a slow network simulated) on
// a new profile. Its scores vary with the machine's load: printed, not checked.
let scores = {};
{
  browser = await launch();
  try {
    const result = await lighthouse(url, {
      port: Number(new URL(browser.wsEndpoint()).port), output: "json", logLevel: "error",
      onlyCategories: ["performance", "accessibility", "best-practices", "seo"], maxWaitForLoad: 30000,
    });
    const lhr = result.lhr;
    for (const [id, c] of Object.entries(lhr.categories)) {
      scores[id] = c.score === null ? null : Math.round(c.score * 100);
      // What it flags, to read.
      const flagged = c.auditRefs.filter((r) => r.weight > 0 && lhr.audits[r.id].score !== null && lhr.audits[r.id].score < 0.9)
        .map((r) => `${r.id} ${lhr.audits[r.id].displayValue || lhr.audits[r.id].score}`);
      console.log(`web: lighthouse ${id} ${scores[id]}${flagged.length ? ": " + flagged.join(", ") : ""}`);
    }
    if (outDir) fs.writeFileSync(path.join(outDir, "lighthouse.json"), JSON.stringify(lhr));
  } catch (e) {
    console.log(`web: lighthouse did not run: ${e.message}`);
  }
  await browser.close();
}

console.log(`web: ${failures.length ? failures.length + " checks failed" : "all checks passed"}`);
console.log(`web: cold starts: first frame ${Math.round(firstFrame)} ms, at 4x throttle ${Math.round(cold4)} ms`);
fs.writeFileSync(path.join(outDir || os.tmpdir(), "web-figures.json"),
                 JSON.stringify({ firstFrame: warm, coldFirstFrame: firstFrame, warm4, cold4, fps, audioPeak, scores }));
process.exit(failures.length ? 1 : 0);
