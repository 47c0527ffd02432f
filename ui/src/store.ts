// The one global store: unit system, current screen, record lists and the
// selections. Memory only: nothing survives a reload.
import { create } from 'zustand';
import { api } from './api';
import type { Corner, InventoryRow, Piston, ScreenId, Vehicle } from './types';
import type { Units } from './units';

export interface AppState {
  ready: boolean;
  units: Units;
  screen: ScreenId;
  // Counts the screens chosen, the one shown again included: a screen that
  // failed to draw tries again when its own entry is chosen.
  screenChosen: number;
  vehicles: Vehicle[];
  pistons: Piston[];
  inventory: InventoryRow[];
  selectedVehicleId: string | null;
  selectedCorner: Corner;

  setUnits: (units: Units) => void;
  setScreen: (id: ScreenId) => void;
  selectVehicle: (id: string | null) => void;
  selectCorner: (corner: Corner) => void;
  init: () => Promise<void>;
  refreshVehicles: () => Promise<void>;
  refreshPistons: () => Promise<void>;
  refreshInventory: () => Promise<void>;
}

export function createAppStore() {
  // Start-up runs once per page: a second call (React's strict mode mounts
  // twice in development) joins the first instead of seeding again.
  let started: Promise<void> | null = null;

  return create<AppState>()((set, get) => ({
    ready: false,
    units: 'imperial',
    screen: 'session',
    screenChosen: 0,
    vehicles: [],
    pistons: [],
    inventory: [],
    selectedVehicleId: null,
    selectedCorner: 'FrontLeft',

    setUnits: (units) => set({ units }),
    setScreen: (screen) => set((s) => ({ screen, screenChosen: s.screenChosen + 1 })),
    selectVehicle: (selectedVehicleId) => set({ selectedVehicleId }),
    selectCorner: (selectedCorner) => set({ selectedCorner }),

    init: () => {
      started ??= (async () => {
        await api.seedDefaults();
        const s = get();
        await Promise.all([s.refreshVehicles(), s.refreshPistons(), s.refreshInventory()]);
        const { selectedVehicleId, vehicles } = get();
        set({ ready: true, selectedVehicleId: selectedVehicleId ?? vehicles[0]?.id ?? null });
      })();
      return started;
    },

    refreshVehicles: async () => {
      const vehicles = await api.listVehicles();
      set({ vehicles });
    },
    refreshPistons: async () => {
      const pistons = await api.listPistons();
      set({ pistons });
    },
    refreshInventory: async () => {
      const inventory = await api.listInventory();
      set({ inventory });
    },
  }));
}

export const useAppStore = createAppStore();
