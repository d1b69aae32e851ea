// On the wire and offline: the server sends the build's gzip copies to a browser that accepts
// them, the page is installable, and after one visit the game starts with the server gone.
import assert from "node:assert/strict";
import http from "node:http";
import { statSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { collectErrors, playPath, site, useBrowser, waitForFirstFrame, waitForMainMenu } from "./harness.mjs";

const web = useBrowser();

// A GET with exactly these request headers (fetch would add its own Accept-Encoding).
function get(url, headers) {
  return new Promise((resolve, reject) => {
    http
      .get(url, { headers }, (response) => {
        let bytes = 0;
        response.on("data", (d) => (bytes += d.length));
        response.on("end", () => resolve({ headers: response.headers, bytes }));
      })
      .on("error", reject);
  });
}

test("the server sends gzip to a browser that accepts it, and the plain file to one that does not", async () => {
  let total = 0;
  let wire = 0;
  for (const [name, type] of [["varnock.wasm", "application/wasm"], ["varnock.js", "text/javascript"], ["varnock.data", "application/octet-stream"], ["", "text/html"]]) {
    const url = new URL(name, web.server.url);
    const gz = await get(url, { "Accept-Encoding": "gzip, deflate, br" });
    assert.equal(gz.headers["content-encoding"], "gzip", name);
    assert.ok(gz.headers["content-type"].startsWith(type), `${name}: ${gz.headers["content-type"]}`);
    const plain = await get(url, {});
    assert.equal(plain.headers["content-encoding"], undefined, name);
    assert.equal(plain.bytes, statSync(path.join(site, name || "index.html")).size, name);
    assert.ok(gz.bytes < plain.bytes, name);
    total += plain.bytes;
    wire += gz.bytes;
  }
  console.log(`on the wire: ${(wire / 1024).toFixed(0)} KB gzip for ${(total / 1024).toFixed(0)} KB (page, script, wasm, data)`);
});

test("installable: a manifest for a full-screen portrait app with the game's icons", async () => {
  const response = await fetch(new URL("manifest.webmanifest", web.server.url));
  const manifest = await response.json();
  assert.equal(manifest.name, "Varnock");
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "portrait");
  const sizes = manifest.icons.map((i) => i.sizes);
  assert.ok(sizes.includes("192x192") && sizes.includes("512x512"), JSON.stringify(sizes));
  for (const icon of manifest.icons) {
    const png = await fetch(new URL(icon.src, web.server.url));
    assert.equal(png.status, 200, icon.src);
    const bytes = new Uint8Array(await png.arrayBuffer());
    assert.deepEqual([...bytes.slice(1, 4)], [0x50, 0x4e, 0x47], `${icon.src} is a PNG`);
  }
});

test("after one visit, the game starts again with the server stopped", async () => {
  const { context, page, errors } = await web.open(playPath);
  // The worker has installed (every file of this build cached) and activated.
  await page.evaluate(() => navigator.serviceWorker.ready);
  web.server.stop();
  web.server = null;

  const offline = await context.newPage();
  const offlineErrors = collectErrors(offline);
  await offline.goto(page.url());
  await waitForFirstFrame(offline);
  const s = await waitForMainMenu(offline);
  assert.ok(s.game.playButton.routed, "the main menu is up");
  assert.deepEqual(errors, []);
  assert.deepEqual(offlineErrors, []);
  await context.close();
});
