// The graph tracer as the journeys drive it: the picture chosen through its
// file input, where the picture is shown, and picture pixels on screen.
import { clickText, retypeByLabel, waitForPanel } from './page.mjs';
import { PLOT } from './plotPicture.mjs';
import { waitFor } from './webdriver.mjs';

export const TRACER = 'Trace from graph image';
export const BUILD = 'Build curve → import & correct';

// Where the picture is shown: the canvas's box inside its border, in viewport pixels.
export const shownPicture = (session) =>
  session.execute(
    `const c = document.querySelector('main.content canvas');
     c.scrollIntoView({ block: 'center' });
     const r = c.getBoundingClientRect(), s = getComputedStyle(c);
     const bl = parseFloat(s.borderLeftWidth), bt = parseFloat(s.borderTopWidth);
     return { left: r.left + bl, top: r.top + bt,
              width: r.width - bl - parseFloat(s.borderRightWidth), height: r.height - bt - parseFloat(s.borderBottomWidth) };`,
  );

// The viewport pixel nearest to a picture pixel.
export const onScreen = (box, x, y) => [
  Math.round(box.left + (x * box.width) / PLOT.width),
  Math.round(box.top + (y * box.height) / PLOT.height),
];

// Opens the tracer, chooses the picture file and answers where it is shown.
export async function chooseThePicture(session, file) {
  await clickText(session, 'Trace from image…');
  await waitForPanel(session, TRACER);
  await session.sendKeys(await session.find('main.content input[type=file]'), file);
  await waitFor('the picture on the canvas', () => session.execute('return !!document.querySelector("main.content canvas")'));
  return shownPicture(session);
}

// Types a reference's value, picks its button and clicks the picture pixel
// [x, y] for it; answers the entry's state as typed (see entryState).
export async function placeReference(session, box, button, value, [x, y]) {
  const typed = await retypeByLabel(session, 'Value for next ref', String(value));
  await clickText(session, button);
  await session.clickAt(...onScreen(box, x, y));
  return typed;
}
