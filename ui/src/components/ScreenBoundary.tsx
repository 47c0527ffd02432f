import { Component, type ErrorInfo, type ReactNode } from 'react';
import { ErrorPanel } from './ErrorPanel';

interface Props {
  children: ReactNode;
  // A change tries a screen that failed to draw again; one that drew is left as it is.
  retry?: number;
}

interface State {
  error: unknown;
}

// What a screen that failed to draw shows in its place.
export const screenFailureText = (error: unknown): string =>
  `This screen could not be drawn: ${error instanceof Error ? error.message : String(error)}. ` +
  'The other screens still work; opening this one again tries again.';

// Keeps an error while a screen draws inside that screen: without it React
// unmounts the whole page, sidebar included, and a stored record that breaks
// the start-up screen would blank the window after every start. Mounted anew
// on each visit (the frame keys it by screen), so the next visit tries again,
// and so does the screen's own entry chosen again (`retry`).
export class ScreenBoundary extends Component<Props, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { error: error ?? 'unknown error' };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error('screen failed to draw', error, info.componentStack);
  }

  componentDidUpdate(prev: Props) {
    if (this.state.error !== null && prev.retry !== this.props.retry) this.setState({ error: null });
  }

  render() {
    return this.state.error !== null ? <ErrorPanel text={screenFailureText(this.state.error)} /> : this.props.children;
  }
}
