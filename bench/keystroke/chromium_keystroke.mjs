// Runs the keystroke measurement in Debian's headless Chromium on the page files from disk and prints
// the JSON text it resolves to. Usage: node chromium_keystroke.mjs FRONTEND_INDEX_HTML MEASURE_JS
import { readFile } from 'node:fs/promises';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [pagePath, measurePath] = process.argv.slice(2);
if (!pagePath || !measurePath) {
  console.error('usage: node chromium_keystroke.mjs FRONTEND_INDEX_HTML MEASURE_JS');
  process.exit(2);
}

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'],
});
try {
  const page = await browser.newPage({ viewport: { width: 900, height: 700 } });
  await page.goto(pathToFileURL(pagePath).href);
  await page.evaluate(await readFile(measurePath, 'utf-8'));
  console.log(await page.evaluate('keystrokeBench()'));
} finally {
  await browser.close();
}
