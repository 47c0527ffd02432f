// The shell loads the page again after its web process ended (a crash, the
// system's memory killer) with this mark in its query; a start carries none.
export const RELOAD_MARK = 'reloaded';

export const RELOAD_NOTICE = 'The page stopped and Vorrel loaded it again. Unsaved changes were lost; everything saved is kept.';

// Whether the page's query (location.search) carries the mark.
export const loadedAgain = (search: string): boolean => new URLSearchParams(search).has(RELOAD_MARK);
