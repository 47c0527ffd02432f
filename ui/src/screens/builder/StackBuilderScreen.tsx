export function StackBuilderScreen() {
  return (
    <div>
      <h1>Stack Builder</h1>
    </div>
  );
}
