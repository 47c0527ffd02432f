import type { ComponentType } from 'react';
import { StackBuilderScreen } from './builder/StackBuilderScreen';
import { RunHistoryScreen } from './history/RunHistoryScreen';
import { PistonsScreen } from './pistons/PistonsScreen';
import { SessionScreen } from './session/SessionScreen';
import { VehicleLibraryScreen } from './vehicles/VehicleLibraryScreen';
import type { ScreenId } from '../types';

export interface ScreenEntry {
  id: ScreenId;
  label: string;
  component: ComponentType;
}

// Sidebar order.
export const SCREENS: readonly ScreenEntry[] = [
  { id: 'session', label: 'Valving Session', component: SessionScreen },
  { id: 'vehicles', label: 'Vehicles', component: VehicleLibraryScreen },
  { id: 'pistons', label: 'Shocks & Pistons', component: PistonsScreen },
  { id: 'builder', label: 'Stack Builder', component: StackBuilderScreen },
  { id: 'history', label: 'Run History', component: RunHistoryScreen },
];
