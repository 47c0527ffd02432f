import assert from 'node:assert/strict';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { endSession, launch, newDataHome } from './harness.mjs';
import { clickText, openScreen, saveShot, waitForText } from './page.mjs';
import { waitFor } from './webdriver.mjs';

describe('pistons experiment', { timeout: 120000 }, () => {
  let session;
  const data = newDataHome('pistons');
  before(async () => {
    session = await launch(data);
    await waitFor('ready', async () => (await session.findAll('main.content .loading')).length === 0);
  });
  after(async () => endSession(session, data));

  it('exports', async () => {
    await openScreen(session, 'Shocks & Pistons');
    await clickText(session, 'Export calibration');
    await waitForText(session, 'main.content', 'Exported calibration backup.');
    await new Promise((r) => setTimeout(r, 2000));
    console.log('downloads exists', existsSync(data.downloads), existsSync(data.downloads) && readdirSync(data.downloads));
    console.log('stderr', readFileSync(data.stderr, 'utf8'));
    console.log('url', await session.url());
    await saveShot(session, 'pistons-exp');
  });
});
