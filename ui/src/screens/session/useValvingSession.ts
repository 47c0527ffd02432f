// The Valving Session's own state and its three requests. Every answer is
// tagged with the session it was asked for; choosing another vehicle or
// corner starts a new session, and an answer for an earlier one is dropped
// (its busy mark still goes; a failure of it is written to the console). A
// measured run, once started, is still sent, and if it then fails the
// failure is written to the console. While the gas entry holds text it
// cannot read, nothing is sent under that pressure; the refusal goes once
// the entry reads. What a measured run failed or was refused with is told
// again by the dyno panel, where it was pressed. A new proposal and a
// correction are shown as panels of their own, and also said in words.
import { useEffect, useRef, useState } from 'react';
import { api } from '../../api';
import { afterEdit } from '../../refusal';
import { useAppStore } from '../../store';
import type { CornerTarget, DampingCurve, LoopResult, StackSetup, SuggestedStack } from '../../types';
import { numberFromInput } from '../../units';
import { buildDynoRun, curveRms } from './dynoImport';
import {
  correctionNews,
  GAS_ENTRY,
  gasRefusal,
  runMessage,
  suggestionNews,
  type ConvergenceEntry,
  type SessionMessage,
} from './sessionText';

// A command's failure, for the request it failed: the first or a measured run.
const failure = (e: unknown, run: boolean): SessionMessage => ({ text: String(e), entry: null, run });

export function useValvingSession() {
  const vehicleId = useAppStore((s) => s.selectedVehicleId) ?? '';
  const corner = useAppStore((s) => s.selectedCorner);
  const refreshPistons = useAppStore((s) => s.refreshPistons);
  const units = useAppStore((s) => s.units);

  const [target, setTarget] = useState<CornerTarget | null>(null);
  const [suggestion, setSuggestion] = useState<SuggestedStack | null>(null);
  const [loop, setLoop] = useState<LoopResult | null>(null);
  // NaN while the entry holds text it cannot read; an empty entry is 0.
  const [gasPsi, setGasPsi] = useState(150);
  const [convergence, setConvergence] = useState<ConvergenceEntry[]>([]);
  const [inFlight, setInFlight] = useState(0);
  const [error, setError] = useState<SessionMessage | null>(null);
  // What the last result said; the serial tells the same words apart.
  const [news, setNews] = useState({ text: '', serial: 0 });
  const tell = (text: string) => setNews((n) => ({ text, serial: n.serial + 1 }));

  // Advanced on every change of selection; a request keeps the value it started under.
  const session = useRef(0);
  const isCurrent = (tag: number) => tag === session.current;
  // A count rather than a flag, so that one request ending does not clear
  // the mark of another still running (a traced curve may arrive while busy).
  const begin = () => setInFlight((n) => n + 1);
  const end = () => setInFlight((n) => n - 1);

  useEffect(() => {
    const tag = ++session.current;
    // The previous target stays on show until the new one arrives.
    setSuggestion(null);
    setLoop(null);
    setConvergence([]);
    setNews((n) => ({ text: '', serial: n.serial }));
    if (!vehicleId) {
      setTarget(null);
      return;
    }
    api.computeTarget(vehicleId, corner, null).then(
      (t) => {
        if (isCurrent(tag)) setTarget(t);
      },
      (e) => {
        if (!isCurrent(tag)) return;
        setTarget(null);
        setError(failure(e, false));
      },
    );
  }, [vehicleId, corner]);

  // A pressure that cannot be read is refused where the screen tells its
  // failures; the refusal, '' when the request may go.
  const refuseGas = (run: boolean): string => {
    const text = gasRefusal(gasPsi);
    if (text) setError({ text, entry: GAS_ENTRY, run });
    return text;
  };

  const setGas = (text: string, badInput: boolean) => {
    const psi = numberFromInput(text, badInput);
    setGasPsi(psi);
    setError((m) => afterEdit(m, () => gasRefusal(psi) === ''));
  };

  const requestSuggestion = async () => {
    if (!vehicleId || refuseGas(false)) return;
    const tag = session.current;
    begin();
    setError(null);
    try {
      const s = await api.suggest(vehicleId, corner, gasPsi, null);
      if (isCurrent(tag)) {
        setSuggestion(s);
        setLoop(null);
        tell(suggestionNews(s, units));
      }
    } catch (e) {
      if (isCurrent(tag)) setError(failure(e, false));
      else console.error(`suggestion for ${vehicleId} ${corner} failed`, e);
    } finally {
      end();
    }
  };

  const sendMeasured = async (curve: DampingCurve, stack: StackSetup) => {
    const tag = session.current;
    begin();
    setError(null);
    try {
      // The run goes out for the vehicle, corner and stack it was started
      // under, even if the user has moved on meanwhile: a measured run is
      // never dropped, only its answer is kept off another choice's screen.
      const shock = await api.getShock(vehicleId, corner);
      const run = buildDynoRun({ vehicleId, corner, stack, pistonId: shock?.piston_id, curve });
      const result = await api.importRunAndCorrect(run, gasPsi, stack, null);
      if (isCurrent(tag)) {
        setLoop(result);
        setConvergence((c) => [...c, { rms: curveRms(result.measured, result.target) }]);
        tell(correctionNews(result));
      }
      // The piston was recalibrated and stored either way; other screens list it.
      await refreshPistons();
    } catch (e) {
      // A run for an earlier choice has no screen to tell; the console keeps its failure.
      if (isCurrent(tag)) setError(failure(e, true));
      else console.error(`measured run for ${vehicleId} ${corner} failed`, e);
    } finally {
      end();
    }
  };

  // Why the curve was refused; '' when it was taken, or dropped for want of
  // a proposal to test. Only the gas entry refuses one, so that a traced
  // curve can stay in its tracer to be built again.
  const importMeasured = (curve: DampingCurve): string => {
    if (!vehicleId || !target || !suggestion) return '';
    const refusal = refuseGas(true);
    if (!refusal) void sendMeasured(curve, suggestion.stack);
    return refusal;
  };

  // No command: the corrected stack becomes the proposal the next run tests.
  const applyCorrection = () => {
    if (!loop) return;
    setSuggestion(loop.suggestion);
    setLoop(null);
    tell(suggestionNews(loop.suggestion, units));
  };

  return {
    vehicleId,
    corner,
    target,
    suggestion,
    loop,
    gasPsi,
    setGas,
    convergence,
    busy: inFlight > 0,
    errorText: error?.text ?? '',
    runMessage: runMessage(error),
    news,
    requestSuggestion,
    importMeasured,
    applyCorrection,
  };
}
