import { useMemo, useRef } from 'react';
import { CurveChart } from '../../components/CurveChart';
import { VehicleSelect } from '../../components/VehicleSelect';
import { ErrorPanel } from '../../components/ErrorPanel';
import { Message } from '../../components/Message';
import { useFocusReturn } from '../../components/useFocusReturn';
import { NumberInput } from '../../components/NumberInput';
import { useAppStore } from '../../store';
import { CORNER_LABEL, CORNERS } from '../../units';
import { ConvergencePanel } from './ConvergencePanel';
import { CorrectionPanel } from './CorrectionPanel';
import { CurveLegend } from './CurveLegend';
import { DynoImportPanel } from './DynoImportPanel';
import { footerText, GAS_ENTRY, sessionLayers } from './sessionText';
import { SuggestionPanel } from './SuggestionPanel';
import { TargetPanel } from './TargetPanel';
import { useValvingSession } from './useValvingSession';

const NO_GRID: readonly number[] = [];
const OVERLAY_HEADING = 'Overlay — target vs suggested vs measured';

export function SessionScreen() {
  const vehicles = useAppStore((s) => s.vehicles);
  const units = useAppStore((s) => s.units);
  const selectVehicle = useAppStore((s) => s.selectVehicle);
  const selectCorner = useAppStore((s) => s.selectCorner);
  const s = useValvingSession();
  const vehicle = vehicles.find((v) => v.id === s.vehicleId);
  // Kept while the curves are the same, so the busy flag and typing do not redraw the chart.
  const layers = useMemo(() => sessionLayers(s.target, s.suggestion, s.loop), [s.target, s.suggestion, s.loop]);
  // "Suggest stack" is disabled while it runs, "Apply correction" goes with
  // its panel: the focus comes back to the one, and to the new proposal for the other.
  const returnFocus = useFocusReturn();
  const suggestButton = useRef<HTMLButtonElement>(null);
  const suggestionHeading = useRef<HTMLHeadingElement>(null);
  const suggest = () => {
    returnFocus(() => suggestButton.current);
    void s.requestSuggestion();
  };
  const apply = () => {
    returnFocus(() => suggestionHeading.current);
    s.applyCorrection();
  };

  return (
    <div>
      <div className="spread">
        <div>
          <h1>Valving Session</h1>
          <p className="sub">Pick vehicle + corner → target → suggest → dyno → overlay → correct. One screen.</p>
        </div>
        <div className="field" style={{ minWidth: 200, marginBottom: 0 }}>
          <VehicleSelect vehicles={vehicles} value={s.vehicleId} onSelect={selectVehicle} />
        </div>
      </div>

      {s.vehicleId === '' ? (
        <div className="panel hint">Select a vehicle. Create one under Vehicles if the list is empty.</div>
      ) : (
        <>
          <div className="panel">
            <div className="spread">
              <div className="corner-pills">
                {CORNERS.map((c) => (
                  <button
                    key={c}
                    type="button"
                    className={c === s.corner ? 'cp active' : 'cp'}
                    aria-pressed={c === s.corner}
                    onClick={() => selectCorner(c)}
                  >
                    {CORNER_LABEL[c]}
                  </button>
                ))}
              </div>
              <div className="row">
                <div className="field" style={{ width: 120, marginBottom: 0 }}>
                  <label htmlFor="session-gas">{GAS_ENTRY}</label>
                  <NumberInput id="session-gas" value={s.gasPsi} onText={s.setGas} />
                </div>
                <button
                  ref={suggestButton}
                  type="button"
                  className="btn"
                  disabled={!s.target || s.busy}
                  onClick={suggest}
                >
                  Suggest stack
                </button>
              </div>
            </div>
          </div>

          <ErrorPanel text={s.errorText} />
          <Message kind="status" unseen text={s.news.text} serial={s.news.serial} />

          {s.target && <TargetPanel target={s.target} units={units} />}

          <div className="panel">
            <h2>{OVERLAY_HEADING}</h2>
            <CurveChart units={units} layers={layers} label={OVERLAY_HEADING} />
            <CurveLegend />
          </div>

          <div className="grid2">
            {s.suggestion && <SuggestionPanel suggestion={s.suggestion} units={units} headingRef={suggestionHeading} />}
            <DynoImportPanel
              ready={s.suggestion !== null}
              busy={s.busy}
              grid={s.target?.target_curve.grid.points_mps ?? NO_GRID}
              suggested={s.suggestion?.predicted ?? null}
              runMessage={s.runMessage}
              onMeasured={s.importMeasured}
            />
          </div>

          {s.loop && <CorrectionPanel loop={s.loop} onApply={apply} />}

          {s.convergence.length > 0 && <ConvergencePanel entries={s.convergence} units={units} />}

          {vehicle && <p className="hint">{footerText(vehicle, s.corner)}</p>}
        </>
      )}
    </div>
  );
}
