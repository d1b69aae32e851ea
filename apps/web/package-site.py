#!/usr/bin/env python3
"""Finishes the browser build's site folder after linking.

- manifest.webmanifest: the installable app (name, portrait, full screen, the icons in icons/).
- sw.js: the service worker from sw.js.in with the build's version (a hash of every file it
  caches), so a new build caches into a new cache and never serves a mix of old and new files.
- NAME.gz beside every text or binary file the page fetches: gzip -9, for scripts/serve-web.sh to
  send with Content-Encoding: gzip to a browser that accepts it.

    package-site.py SITE_DIR SW_TEMPLATE ICONS_DIR
"""
import gzip
import hashlib
import json
import os
import shutil
import sys

CACHED = ["index.html", "varnock.js", "varnock.wasm", "varnock.data", "manifest.webmanifest"]
COMPRESSED = ["index.html", "varnock.js", "varnock.wasm", "varnock.data", "manifest.webmanifest", "sw.js"]


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)


def main():
    site, template, icons_dir = sys.argv[1:4]
    icons = []
    out_icons = os.path.join(site, "icons")
    os.makedirs(out_icons, exist_ok=True)
    for name in sorted(os.listdir(icons_dir)):
        if name.endswith(".png"):
            shutil.copyfile(os.path.join(icons_dir, name), os.path.join(out_icons, name))
            size = name.rsplit("-", 1)[-1].split(".")[0]  # icon-192.png → 192
            icons.append({"src": "icons/" + name, "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any"})
    manifest = {
        "name": "Varnock",
        "short_name": "Varnock",
        "description": "Hold to charge, drag to aim, release to fire a crowd into the arena.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": "#000000",
        "theme_color": "#000000",
        "icons": icons,
    }
    write_if_changed(os.path.join(site, "manifest.webmanifest"), (json.dumps(manifest, indent=2) + "\n").encode())

    cached = CACHED + ["icons/" + i["src"].split("/", 1)[1] for i in icons]
    digest = hashlib.sha256()
    for name in cached:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    version = digest.hexdigest()[:16]
    with open(template, encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + cached))
    write_if_changed(os.path.join(site, "sw.js"), worker.encode())

    for name in COMPRESSED:
        path = os.path.join(site, name)
        with open(path, "rb") as f:
            data = f.read()
        # mtime 0: the same input gives the same bytes
        write_if_changed(path + ".gz", gzip.compress(data, compresslevel=9, mtime=0))
    print(f"package-site: version {version}, {len(cached)} files cached by the service worker")


if __name__ == "__main__":
    main()
