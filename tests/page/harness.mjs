// Shared set-up for the page tests: the page files served as they stand, and Debian's Chromium driven
// through playwright-core (which must never download a browser of its own).
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { chromium } from 'playwright-core';

export const frontendDir = fileURLToPath(new URL('../../frontend/', import.meta.url));
export const pageFiles = ['index.html', 'style.css', 'texts.js', 'script.js'];

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
};

// Serves the four page files byte for byte; anything else is a 404, so a stray reference shows up.
export async function startServer() {
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://127.0.0.1').pathname.replace(/^\//, '') || 'index.html';
    if (!pageFiles.includes(name)) {
      response.writeHead(404).end();
      return;
    }
    const body = await readFile(path.join(frontendDir, name));
    response.writeHead(200, { 'Content-Type': contentTypes[path.extname(name)] }).end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/index.html`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// One browser and one server per test file; each test opens its own page.
export async function setUpSuite() {
  const server = await startServer();
  const browser = await launchBrowser();
  return {
    url: server.url,
    browser,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// Replaces Math.random before the page's scripts run, so that a test can queue the exact words a test
// draws: window.queueDraws([...]) makes the next draws land on those entries of the list in force.
const drawQueueScript = () => {
  const original = Math.random;
  const queued = [];
  Math.random = () => (queued.length > 0 ? queued.shift() : original());
  window.queueDraws = (fractions) => queued.push(...fractions);
};

export async function openPage(suite, { clock = true, javaScriptEnabled = true } = {}) {
  const context = await suite.browser.newContext({ javaScriptEnabled, viewport: { width: 1000, height: 800 } });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const start = Date.parse('2025-01-06T09:00:00Z');
  if (clock) await page.clock.install({ time: start });
  await page.addInitScript(drawQueueScript);
  await page.goto(suite.url);
  // The installed clock flows with real time until paused; from here on only the test moves it.
  if (clock) await page.clock.pauseAt(start + 60_000);
  page.pageErrors = errors;
  return page;
}

// Chooses a language with its three rounds fixed in advance (lists of words from that language's bank).
export async function startTest(page, code, rounds) {
  await page.evaluate(({ code, rounds }) => {
    const words = wordBanks[code].words;
    // The midpoint of an entry's slice of [0, 1) picks exactly that entry.
    window.queueDraws(rounds.flat().map((word) => {
      const index = words.indexOf(word);
      if (index < 0) throw new Error(`"${word}" is not in the ${code} list`);
      return (index + 0.5) / words.length;
    }));
  }, { code, rounds });
  await page.click(`#langButtons button[data-lang="${code}"]`);
}

// Delivers text in one input event, as a paste or a committed composition does.
export async function insertText(page, text) {
  await page.keyboard.insertText(text);
}

export const text = (page, selector) => page.locator(selector).textContent();

// The figures of the game screen, as shown.
export function figures(page) {
  return page.evaluate(() => ({
    round: document.getElementById('roundDisplay').textContent,
    time: document.getElementById('timer').textContent,
    wpm: document.getElementById('wpm').textContent,
    accuracy: document.getElementById('accuracy').textContent,
  }));
}

export function results(page) {
  return page.evaluate(() => ({
    shown: document.getElementById('resultsOverlay').classList.contains('active'),
    wpm: document.getElementById('resultWpm').textContent,
    accuracy: document.getElementById('resultAccuracy').textContent,
    chars: document.getElementById('resultChars').textContent,
    time: document.getElementById('resultTime').textContent,
  }));
}

// One letter per character span: 'c' correct, 'x' incorrect, '>' current, '.' unmarked.
export function marks(page) {
  return page.evaluate(() => [...document.querySelectorAll('#textDisplay span')].map((span) => {
    const marked = ['correct', 'incorrect', 'current'].filter((mark) => span.classList.contains(mark));
    if (marked.length > 1) return '?';
    return { correct: 'c', incorrect: 'x', current: '>' }[marked[0]] ?? '.';
  }).join(''));
}
