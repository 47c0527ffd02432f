// A message a screen shows about a press it refused, or that failed. `entry`
// names the entry whose text or number the screen could not take; it is
// null for a failure of the back end.
export interface Refusal {
  text: string;
  entry: string | null;
}

// The message after an edit, which `reads` tells the entries of: a refusal
// goes once the entry it names can be taken; one that names another entry,
// and a failure, stay until the next press.
export function afterEdit<R extends Refusal>(message: R | null, reads: (entry: string) => boolean): R | null {
  return message !== null && message.entry !== null && reads(message.entry) ? null : message;
}
