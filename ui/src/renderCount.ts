// Under automation alone (a journey drives the window through WebDriver),
// how many times React drew each row of a long list, by list and row key,
// kept on window.__VORREL_RENDERS__: the journeys check by it that a save,
// a clone or a delete draws the rows on screen, not the whole list, however
// long the list is. A user's page counts nothing and has no such property.
export type RenderCounts = Record<string, Record<string, number>>;

declare global {
  interface Window {
    __VORREL_RENDERS__?: RenderCounts;
  }
}

export function countRender(list: string, key: string): void {
  if (!navigator.webdriver) return;
  const rows = ((window.__VORREL_RENDERS__ ??= {})[list] ??= {});
  rows[key] = (rows[key] ?? 0) + 1;
}
