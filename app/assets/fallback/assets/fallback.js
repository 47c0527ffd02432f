// Stands in for the interface until the front-end builds: runs the same
// start-up calls so the shell and the bridge can be tried on their own.
const root = document.getElementById('root');
const invoke = window.__VORREL__.invoke;
try {
  await invoke('seed_defaults', {});
  const [vehicles, pistons, inventory] = await Promise.all([
    invoke('list_vehicles', {}),
    invoke('list_pistons', {}),
    invoke('list_inventory', {}),
  ]);
  root.textContent = `Vorrel: ${vehicles.length} vehicles, ${pistons.length} pistons, ${inventory.length} shims`;
} catch (e) {
  root.textContent = `init failed: ${e}`;
}
