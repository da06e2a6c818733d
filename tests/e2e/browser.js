// Drives Debian's Chromium for the browser tests: one JSON command a line
// on standard input, one JSON answer a line on standard output. Keys go in
// as real key events of a German keyboard (Input.dispatchKeyEvent), so the
// page sees what a pupil's keyboard sends.
'use strict';

const readline = require('readline');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

// key name -> [key, code, Windows key code, shift]
const special = {
  Enter: ['Enter', 'Enter', 13, false, '\r'], Escape: ['Escape', 'Escape', 27], Tab: ['Tab', 'Tab', 9, false, '\t'],
  Backspace: ['Backspace', 'Backspace', 8], Up: ['ArrowUp', 'ArrowUp', 38], Down: ['ArrowDown', 'ArrowDown', 40],
  Left: ['ArrowLeft', 'ArrowLeft', 37], Right: ['ArrowRight', 'ArrowRight', 39], PgUp: ['PageUp', 'PageUp', 33],
  PgDn: ['PageDown', 'PageDown', 34], Home: ['Home', 'Home', 36], End: ['End', 'End', 35],
  Ins: ['Insert', 'Insert', 45], Del: ['Delete', 'Delete', 46],
};
for (let n = 1; n <= 12; ++n) special['F' + n] = ['F' + n, 'F' + n, 111 + n];

// The German layout: character -> [code, Windows key code, shift, AltGr].
const german = {};
function row(chars, shifted, codes, vks) {
  [...chars].forEach((c, i) => { german[c] = [codes[i], vks[i], false, false]; });
  [...shifted].forEach((c, i) => { if (c !== ' ') german[c] = [codes[i], vks[i], true, false]; });
}
const letters = 'abcdefghijklmnopqrstuvwxyz';
[...letters].forEach((c) => {
  // y and z change places on a German keyboard.
  const on = c === 'y' ? 'z' : c === 'z' ? 'y' : c;
  const code = 'Key' + on.toUpperCase();
  german[c] = [code, on.toUpperCase().charCodeAt(0), false, false];
  german[c.toUpperCase()] = [code, on.toUpperCase().charCodeAt(0), true, false];
});
row('1234567890ß', '!"§$%&/()=?',
  ['Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7', 'Digit8', 'Digit9', 'Digit0', 'Minus'],
  [49, 50, 51, 52, 53, 54, 55, 56, 57, 48, 219]);
row('üöä+#,.-<', 'ÜÖÄ*\';:_>',
  ['BracketLeft', 'Semicolon', 'Quote', 'BracketRight', 'Backslash', 'Comma', 'Period', 'Slash', 'IntlBackslash'],
  [186, 192, 222, 187, 191, 188, 190, 189, 226]);
german[' '] = ['Space', 32, false, false];
const altgr = { '@': 'q', '€': 'e', '{': '7', '[': '8', ']': '9', '}': '0', '\\': 'ß', '~': '+', '|': '<', 'µ': 'm' };
for (const [c, base] of Object.entries(altgr)) german[c] = [german[base][0], german[base][1], false, true];
// Dead keys: the key, its code and Windows key code, the mark it shows alone.
const dead = { '^': ['Backquote', 220], '´': ['Equal', 221] };

let context = null;
let page = null;
let cdp = null;
const dialogs = [];

async function press(key, code, vk, modifiers, text) {
  const base = { key, code, windowsVirtualKeyCode: vk, nativeVirtualKeyCode: vk, modifiers };
  await cdp.send('Input.dispatchKeyEvent', text ? { type: 'keyDown', text, unmodifiedText: text, ...base }
    : { type: 'rawKeyDown', ...base });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
}

// How AltGr and dead keys come: on Linux as a key of its own and a
// composition, on Windows as Ctrl+Alt and a key that brings the result.
let windows = false;

async function typeChar(c) {
  const k = german[c];
  if (!k) throw new Error('no key for ' + JSON.stringify(c));
  const [code, vk, shift, alt] = k;
  const altgr = alt && windows ? 3 : 0;
  if (shift) await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Shift', code: 'ShiftLeft', windowsVirtualKeyCode: 16, modifiers: 8 });
  if (alt && windows) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Control', code: 'ControlLeft', windowsVirtualKeyCode: 17, modifiers: 2 });
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'AltGraph', code: 'AltRight', windowsVirtualKeyCode: 18, modifiers: 3 });
  } else if (alt) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'AltGraph', code: 'AltRight', windowsVirtualKeyCode: 225, modifiers: 0 });
  }
  await press(c, code, vk, (shift ? 8 : 0) | altgr, c);
  if (alt && windows) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'AltGraph', code: 'AltRight', windowsVirtualKeyCode: 18, modifiers: 2 });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Control', code: 'ControlLeft', windowsVirtualKeyCode: 17, modifiers: 0 });
  } else if (alt) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'AltGraph', code: 'AltRight', windowsVirtualKeyCode: 225, modifiers: 0 });
  }
  if (shift) await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Shift', code: 'ShiftLeft', windowsVirtualKeyCode: 16, modifiers: 0 });
}

// A dead key and the key after it. On Windows the dead key alone brings no
// character and the next key brings the result; on Linux and ChromeOS the
// input method makes a composition of the two, committed by the second.
async function typeDead(mark, then, result) {
  const [code, vk] = dead[mark];
  const [thenCode, thenVk] = german[then];
  if (windows) {
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Dead', code, windowsVirtualKeyCode: vk, modifiers: 0 });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Dead', code, windowsVirtualKeyCode: vk, modifiers: 0 });
    await press(result, thenCode, thenVk, 0, result);
    return;
  }
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Dead', code, windowsVirtualKeyCode: 229, modifiers: 0 });
  await cdp.send('Input.imeSetComposition', { text: mark, selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Dead', code, windowsVirtualKeyCode: vk, modifiers: 0 });
  await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Process', code: thenCode, windowsVirtualKeyCode: 229, modifiers: 0 });
  await cdp.send('Input.insertText', { text: result });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: then, code: thenCode, windowsVirtualKeyCode: thenVk, modifiers: 0 });
}

async function openPage() {
  page = await context.newPage();
  cdp = await context.newCDPSession(page);
  // Every question the page asks is noted and answered yes.
  page.on('dialog', (d) => { dialogs.push(d.type()); d.accept().catch(() => {}); });
}

function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

const ops = {
  // tls: accept the test's own certificate.
  async launch({ width, height, tls }) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velmor-chromium-'));
    const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    // A new empty profile each time.
    context = await chromium.launchPersistentContext(profile, {
      executablePath: chromiumPath(), headless: true, args, viewport: { width, height }, ignoreHTTPSErrors: !!tls,
    });
    ops.profile = profile;
    await openPage();
  },
  // The page believes it runs on Windows, and AltGr comes as there.
  async windows() {
    windows = true;
    const userAgent = await page.evaluate(() => navigator.userAgent);
    await cdp.send('Emulation.setUserAgentOverride', {
      userAgent: userAgent.replace(/\(X11; Linux [^)]*\)/, '(Windows NT 10.0; Win64; x64)'), platform: 'Win32',
    });
  },
  async goto({ url }) { const r = await page.goto(url); return r ? r.status() : 0; },
  async fill({ selector, text }) { await page.fill(selector, text); },
  async click({ selector }) {
    await Promise.all([page.waitForLoadState('load'), page.click(selector)]);
  },
  async submit({ selector }) {
    const [response] = await Promise.all([page.waitForNavigation(), page.click(selector)]);
    return response ? response.status() : 0;
  },
  async type({ text }) { for (const c of text) await typeChar(c); },
  async keys({ names }) { for (const n of names) { const [key, code, vk, , text] = special[n]; await press(key, code, vk, 0, text); } },
  async dead({ mark, then, result }) { await typeDead(mark, then, result); },
  async focus() { await page.evaluate(() => window.velmorTerminal.focus()); },
  async screen() {
    return page.evaluate(() => {
      const t = window.velmorTerminal;
      if (!t) return null;
      const lines = [];
      for (let y = 0; y < t.rows; ++y) lines.push(t.buffer.active.getLine(y).translateToString(true));
      return lines;
    });
  },
  async evaluate({ expression }) { return page.evaluate(expression); },
  async cookies() { return context.cookies(); },
  async dialogs() { return dialogs.splice(0); },
  async url() { return page.url(); },
  async screenshot({ file }) { await page.screenshot({ path: file }); },
  async closePage() { await page.close({ runBeforeUnload: false }); await openPage(); },
  async request({ url, method, form, headers }) {
    const r = await page.request.fetch(url, { method, form, headers, maxRedirects: 0 });
    return { status: r.status(), body: await r.text() };
  },
  async quit() {
    if (context) await context.close();
    if (ops.profile) fs.rmSync(ops.profile, { recursive: true, force: true });
    context = null;
  },
};

const input = readline.createInterface({ input: process.stdin });
let queue = Promise.resolve();
input.on('line', (line) => {
  queue = queue.then(async () => {
    const command = JSON.parse(line);
    let answer;
    try {
      answer = { ok: true, value: await ops[command.op](command) };
    } catch (e) {
      answer = { ok: false, error: String(e && e.stack || e) };
    }
    process.stdout.write(JSON.stringify(answer) + '\n');
  });
});
input.on('close', () => { queue.then(() => ops.quit()).then(() => process.exit(0)); });
