export function SessionScreen() {
  return (
    <div>
      <h1>Valving Session</h1>
    </div>
  );
}
