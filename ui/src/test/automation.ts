// Makes the page look driven by WebDriver (navigator.webdriver), or not;
// not driven, the render counts are gone too.
export function automated(driven: boolean): void {
  if (driven) {
    Object.defineProperty(navigator, 'webdriver', { value: true, configurable: true });
  } else {
    delete (navigator as { webdriver?: boolean }).webdriver;
    delete window.__VORREL_RENDERS__;
  }
}
