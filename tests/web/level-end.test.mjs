// A level played to its end on a phone, through the screens a player meets: PLAY tapped, bursts
// fired by holding and releasing, the HUD counting; won, the success reveal and CONTINUE; lost,
// the failure screen and HOME; and the main menu again after each. The first level of a fresh
// save, played for real (its two arenas): what the screens read comes from the game's test hook.
import assert from "node:assert/strict";
import { test } from "node:test";
import { fireBurst, playPath, state, tapRect, touch, useBrowser, waitForMainMenu, waitForState } from "./harness.mjs";

const web = useBrowser();

// Game seconds follow the wall clock in the browser: generous limits for a loaded machine.
const LEVEL_MS = 150000;
const SCREEN_MS = 30000;

// The one screen shown, by name, and what it reads.
function shown(s) {
  assert.equal(s.game.screens.length, 1, `one screen at a time: ${JSON.stringify(s.game.screens)}`);
  return s.game.screens[0];
}

// The number a screen shows under its caption (KILLS, ARMY: the value follows its caption).
function valueUnder(screen, caption) {
  const at = screen.texts.indexOf(caption);
  assert.ok(at >= 0 && at + 1 < screen.texts.length, `no ${caption} on ${JSON.stringify(screen)}`);
  const value = Number(screen.texts[at + 1].replace(/[^0-9]/g, ""));
  assert.ok(Number.isInteger(value), `${caption}: ${screen.texts[at + 1]}`);
  return value;
}

async function openMenu() {
  const opened = await web.open(playPath);
  const s = await waitForMainMenu(opened.page);
  const menu = shown(s);
  assert.equal(menu.name, "Main Menu");
  assert.ok(menu.texts.includes("PLAY") && menu.texts.includes("LEVEL 1"), JSON.stringify(menu.texts));
  assert.ok(s.game.playButton.routed, "a tap on PLAY reaches it");
  return opened;
}

async function startLevel(page) {
  const menu = await state(page);
  await tapRect(page, menu.game.playButton.rect);
  const s = await waitForState(page, (s) => s.game.phase === "GAME" && s.game.screens.length === 1);
  const hud = shown(s);
  assert.equal(hud.name, "In Game");
  assert.equal(valueUnder(hud, "KILLS"), 0);
  assert.equal(valueUnder(hud, "ARMY"), 0);
  return s;
}

// From an end screen: waits for the button that leaves it, taps it, and answers the main menu.
async function leaveTo(page, buttonName, caption) {
  const s = await waitForState(page, (s, name) => s.game[name] !== null && s.game[name].routed, buttonName, SCREEN_MS);
  assert.ok(shown(s).texts.includes(caption), JSON.stringify(shown(s).texts));
  await tapRect(page, s.game[buttonName].rect);
  const back = await waitForMainMenu(page, SCREEN_MS);
  const menu = shown(back);
  assert.equal(menu.name, "Main Menu");
  assert.ok(back.game.playButton.routed, "the main menu takes taps again");
  return { s, back, menu };
}

test("a level won: bursts until the last arena falls, the success reveal, CONTINUE back to the menu", async () => {
  const { context, page, errors } = await openMenu();
  await startLevel(page);
  const fingers = await touch(page);

  // The HUD follows the play: the army counts the burst's units, the kills the enemies felled.
  let army = 0;
  let kills = 0;
  const end = Date.now() + LEVEL_MS;
  for (let s = await state(page); s.game.phase === "GAME"; s = await fireBurst(page, fingers)) {
    assert.ok(Date.now() < end, `the level is still being played: ${JSON.stringify(s.game)}`);
    const hud = shown(s);
    army = Math.max(army, valueUnder(hud, "ARMY"));
    kills = Math.max(kills, valueUnder(hud, "KILLS"));
  }
  assert.ok(army > 0, "the HUD counted an army");
  assert.ok(kills > 0, "the HUD counted kills");

  const won = await waitForState(page, (s) => s.game.phase !== "GAME", null, LEVEL_MS);
  assert.equal(won.game.phase, "SUCCESS");
  const reveal = shown(won);
  assert.equal(reveal.name, "Success");
  assert.ok(reveal.texts.includes("LEVEL COMPLETE!"), JSON.stringify(reveal.texts));

  // CONTINUE shows once the reveal is done: the kills and coins counted up, the reel stopped.
  const { s: done, menu } = await leaveTo(page, "homeButton", "CONTINUE");
  const card = shown(done);
  assert.ok(valueUnder(card, "KILLS") >= kills, `the card's kills: ${JSON.stringify(card.texts)}`);
  assert.ok(valueUnder(card, "COINS") > 0, `the card's coins: ${JSON.stringify(card.texts)}`);
  assert.ok(card.texts.some((t) => /^X[2-5]$/.test(t)), `the reel stopped on a multiplier: ${JSON.stringify(card.texts)}`);
  // Won: the next level waits.
  assert.ok(menu.texts.includes("LEVEL 2"), JSON.stringify(menu.texts));
  assert.deepEqual(errors, []);
  await context.close();
});

test("a level lost: one burst, then the enemy walks through; the failure screen, HOME back to the menu", async () => {
  const { context, page, errors } = await openMenu();
  await startLevel(page);
  const fingers = await touch(page);
  // A short hold: a few units, too few for the arena.
  await fireBurst(page, fingers, 0.2);
  const fired = await waitForState(page, (s) => s.game.phase !== "GAME" || s.game.allies > 0, null, SCREEN_MS);
  assert.equal(fired.game.phase, "GAME", "a few units do not end the level");
  assert.ok(valueUnder(shown(fired), "ARMY") > 0, `the HUD counted the burst: ${JSON.stringify(shown(fired).texts)}`);

  const lost = await waitForState(page, (s) => s.game.phase !== "GAME", null, LEVEL_MS);
  assert.equal(lost.game.phase, "FAILURE");
  const failure = shown(lost);
  assert.equal(failure.name, "Failure");
  assert.ok(failure.texts.includes("LEVEL FAILED") && failure.texts.includes("TRY AGAIN"), JSON.stringify(failure.texts));
  assert.ok(lost.game.retryButton && lost.game.retryButton.routed, "TRY AGAIN takes taps");

  const { menu } = await leaveTo(page, "homeButton", "HOME");
  // Lost: the same level again.
  assert.ok(menu.texts.includes("LEVEL 1"), JSON.stringify(menu.texts));
  assert.deepEqual(errors, []);
  await context.close();
});
