export function VehicleLibraryScreen() {
  return (
    <div>
      <h1>Vehicles</h1>
    </div>
  );
}
