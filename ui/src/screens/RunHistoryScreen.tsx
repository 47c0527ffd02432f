export function RunHistoryScreen() {
  return (
    <div>
      <h1>Run History</h1>
    </div>
  );
}
