import { NumberField } from '../../components/NumberField';
import type { Vehicle } from '../../types';
import { styleLabel, terrainLabel, TERRAIN, TIRE, withStyle, withTerrain } from './vehicleForm';

interface Props {
  vehicle: Vehicle;
  onChange: (vehicle: Vehicle) => void;
}

export function UseCaseEditor({ vehicle, onChange }: Props) {
  const uc = vehicle.use_case;
  return (
    <div>
      <h2>Use case</h2>
      <div className="grid2">
        {TERRAIN.map(({ key, label }) => (
          <div className="field" key={key}>
            <label>
              {terrainLabel(label, uc.terrain[key])}
              <input
                type="range"
                min={0}
                max={3}
                step={0.1}
                value={uc.terrain[key]}
                onChange={(e) => onChange(withTerrain(vehicle, key, Number(e.target.value)))}
              />
            </label>
          </div>
        ))}
      </div>
      <div className="field">
        <label>
          {styleLabel(uc.driving_style)}
          <input
            type="range"
            min={0}
            max={1}
            step={0.05}
            value={uc.driving_style}
            onChange={(e) => onChange(withStyle(vehicle, Number(e.target.value)))}
          />
        </label>
      </div>
      <div className="grid3">
        {TIRE.map((entry) => (
          <NumberField
            key={entry.label}
            label={entry.label}
            value={entry.show(vehicle)}
            onText={(t, bad) => onChange(entry.read(vehicle, t, bad))}
          />
        ))}
      </div>
    </div>
  );
}
