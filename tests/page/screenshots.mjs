// Takes one screenshot of each screen, for looking at the page as a person would:
//   node screenshots.mjs OUTPUT_DIR
import path from 'node:path';
import { mkdir } from 'node:fs/promises';
import { setUpSuite, openPage, startTest, insertText } from './harness.mjs';

const outputDir = path.resolve(process.argv[2] ?? 'screenshots');
await mkdir(outputDir, { recursive: true });
const suite = await setUpSuite();
try {
  const page = await openPage(suite);
  await page.setViewportSize({ width: 900, height: 700 });
  await page.screenshot({ path: path.join(outputDir, 'language-selector.png') });

  await startTest(page, 'fr', [['fenêtre', 'rêve', 'école'], ['mur', 'rue', 'mer'], ['lire', 'doux', 'fier']]);
  await page.keyboard.type('fenêtre rèv');
  await page.clock.runFor(4000);
  await page.screenshot({ path: path.join(outputDir, 'game.png') });

  await insertText(page, 'e école');
  await insertText(page, 'mur rue mer');
  await insertText(page, 'lire doux fier');
  // Let the card's slide-up finish before the picture.
  await page.waitForTimeout(500);
  await page.screenshot({ path: path.join(outputDir, 'results.png') });
  console.log(`screenshots in ${outputDir}`);
} finally {
  await suite.close();
}
